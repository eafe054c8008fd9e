#pragma once
// Checks of the game's command line that CLI11 does not make itself.
#include <string>

#include "engine/core/Screen.h"

namespace confetto {

/// Largest window or offscreen side: past the largest phone screens, and a surface every
/// GL ES 3 driver we run on can allocate.
constexpr int kMaxSide = 8192;

/// "WxH" with nothing else, each side from 1 to kMaxSide; false with the reason in `why`.
bool ParseSize(const std::string& text, int& width, int& height, std::string* why);
/// "L,B,R,T": four finite pixel counts, none negative, that leave some of a
/// `width` x `height` screen visible.
bool ParseSafeArea(const std::string& text, int width, int height, engine::Rect& insets, std::string* why);
/// Why the game could not write the file at `path` ("" when it can): its folder must exist
/// (no folder is made for it) and the file must be writable. Leaves no file behind.
std::string CheckOutputFile(const std::string& path);

}  // namespace confetto
