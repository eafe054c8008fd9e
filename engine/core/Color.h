#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Linear RGBA colour, each channel in [0, 1].
using Color = glm::vec4;

/// a + (b - a) * t per channel, t clamped to [0, 1].
Color ColorLerp(const Color& a, const Color& b, float t);
/// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out); nullopt otherwise.
std::optional<Color> HexColor(std::string_view text);
/// "#RRGGBB" or, with `withAlpha`, "#RRGGBBAA" (channels clamped and rounded to 0..255).
std::string ColorToHex(const Color& color, bool withAlpha = false);

/// Named colours, as the engine we mimic names them.
namespace Colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color grey = gray;
}  // namespace Colors

}  // namespace engine
