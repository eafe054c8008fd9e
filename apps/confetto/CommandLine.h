#pragma once
// Checks of the game's command line that CLI11 does not make itself.
#include <string>

#include "engine/core/Screen.h"

namespace confetto {

/// Largest side the command line takes: no GL ES driver draws more, and a screen's bytes still
/// fit an int. The driver's own, often smaller, limit is checked when its context is made.
constexpr int kMaxSide = 16384;

/// "WxH" with nothing else, each side from 1 to kMaxSide; false with the reason in `why`.
bool ParseSize(const std::string& text, int& width, int& height, std::string* why);
/// "L,B,R,T": four finite pixel counts, none negative, that leave some of a
/// `width` x `height` screen visible.
bool ParseSafeArea(const std::string& text, int width, int height, engine::Rect& insets, std::string* why);
/// Why the game could not write the file at `path` ("" when it can): its folder must exist
/// (no folder is made for it) and the file must be writable. Leaves no file behind.
std::string CheckOutputFile(const std::string& path);

}  // namespace confetto
