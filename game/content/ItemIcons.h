#pragma once
#include <string>
#include <utility>

#include "game/levels/ItemType.h"

namespace game {

struct LevelSet;

/// The item icons made by `confetto-author render-icons`: one 256x256 PNG with a
/// transparent background per jar, lid, candy, podium and background, in the build's
/// generated content.
class ItemIcons {
public:
    static constexpr int kSize = 256;

    /// `<build>/generated/icons` next to the running program's folder, else in the source
    /// tree's build folder.
    static std::string DefaultDir();
    /// File name of an item's icon, e.g. "jar-3.png".
    static std::string FileName(ItemType type, int index);
    /// File name of the picture made of one slice of each of `count` background icons, slice i
    /// cut from icon i where it lies in the picture (the menu's background purchase shows it).
    static std::string SlicesFileName(int count);

    /// Slice i of n of icons `size` pixels wide: icon columns [first, first + columns), which
    /// hold its part of the icon and the column beside it on each side that filtering reads
    /// (clamped at the icon's edges), stored from column `at` of the slices picture.
    struct Slice {
        int first = 0, columns = 0, at = 0;
    };
    static Slice SliceOf(int i, int n, int size);
    /// Width of the slices picture of n icons `size` pixels wide.
    static int SlicesWidth(int n, int size);
    /// Where slice i shows in the slices picture, in texture coordinates (x, width; y 0,
    /// height 1): the same texels as the icon's own part (i / n, 1 / n) would.
    static std::pair<float, float> SliceSpan(int i, int n, int size);
    /// Fills the set's icon lists (one entry per model; a missing file leaves an empty
    /// picture) and returns how many icons were found, then the backgrounds' slices picture.
    /// The files are read now and decoded when a screen first draws them (IconTexture).
    static int LoadInto(LevelSet& set, const std::string& dir);
};

}  // namespace game
