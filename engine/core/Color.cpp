/*
 * Blends colours and converts them to and from hex text. Parsing divides bytes by 255 and
 * formatting multiplies and rounds, so a parsed colour prints back as the same bytes.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int ToByte(float channel) {
    // A channel of 0.5 gives 127.5, which rounds away from zero to 128.
    return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color ColorLerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

std::optional<Color> HexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const std::size_t n = text.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    // Alpha starts at 1 for the forms that leave it out.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool shortForm = n <= 4;
    const std::size_t count = shortForm ? n : n / 2;
    for (std::size_t c = 0; c < count; ++c) {
        // Multiplying by 17 doubles a short digit: 8 becomes 0x88, or 136, so "#F80" gives the
        // bytes 255, 136 and 0.
        const int value = shortForm ? digits[c] * 17 : digits[2 * c] * 16 + digits[2 * c + 1];
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string ColorToHex(const Color& color, bool withAlpha) {
    // The '#', eight digits and the closing zero make exactly 10.
    char buffer[10];
    if (withAlpha)
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(color.r), ToByte(color.g),
                      ToByte(color.b), ToByte(color.a));
    else
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ToByte(color.r), ToByte(color.g),
                      ToByte(color.b));
    return buffer;
}

}  // namespace engine
