/*
 * Paints backdrops on the CPU: a vertical gradient, a soft glow added to it, and a pattern blended
 * over both. Build adds a renderer showing SpriteFor's sprite, which wraps the texture Picture
 * gets from the model library, with Paint as its painter. The pattern depends on nothing but pixel
 * position and scale, so repainting a model at the same size gives the same picture.
 */
#include "game/content/BackgroundModels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/content/ModelLibrary.h"

namespace game {

namespace {

// A repeatable pseudo-random value from 0 to 1 for a grid cell. The unsigned arithmetic wraps, so
// negative cells are fine, and the 24 bits kept fit a float exactly.
float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// Signed distance to a five-pointed star, negative inside, with outer points at r and inner
// corners at r * rf. Mirroring folds the plane until a single edge is left to measure.
float Star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1(0.809016994f, -0.587785252f);
    const glm::vec2 k2(-k1.x, k1.y);
    p.x = std::abs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::abs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * (p.y * ba.x - p.x * ba.y < 0 ? -1.0f : 1.0f);
}

float Heart(glm::vec2 p) {  // about one unit tall, tip at the origin
    p.x = std::abs(p.x);
    auto d2 = [](glm::vec2 v) { return glm::dot(v, v); };
    // Beyond the line x + y = 1 the nearest outline is the round lobe, a circle about (0.25,
    // 0.75).
    if (p.y + p.x > 1.0f) return std::sqrt(d2(p - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4.0f;
    // Elsewhere it is the notch at (0, 1) or the straight side along x = y, whichever is closer;
    // points with x below y are inside.
    return std::sqrt(std::min(d2(p - glm::vec2(0.0f, 1.0f)), d2(p - 0.5f * std::max(p.x + p.y, 0.0f)))) *
           (p.x - p.y < 0 ? -1.0f : 1.0f);
}

// Coverage of the pattern at pixel (x, y): 1 inside, 0 outside, soft over one pixel.
float Pattern(BackgroundPattern pattern, float x, float y, float scale) {
    // Sizes follow the picture's width: 64 pixels at full width, 6.4 in an icon 54 pixels wide, so
    // the pattern keeps its proportions.
    const float cell = 64.0f * scale;
    // Takes a signed distance in pixels: -0.5 or less gives 1, the edge itself 0.5, and 0.5 or
    // more gives 0.
    auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
    switch (pattern) {
        case BackgroundPattern::Plain:
            return 0.0f;
        case BackgroundPattern::Dots: {
            const int row = static_cast<int>(std::floor(y / cell));
            // Odd rows move by half a cell. At scale 1, x = 40 in row 1 gives floor(72 / 64) * 64
            // + 32 - 32, a dot centred at 64.
            const float ox = (row % 2) ? cell * 0.5f : 0.0f;
            const glm::vec2 c(std::floor((x + ox) / cell) * cell + cell * 0.5f - ox,
                              row * cell + cell * 0.5f);
            return cover(glm::distance(glm::vec2(x, y), c) - cell * 0.14f);
        }
        case BackgroundPattern::Stripes: {
            const float period = cell * 1.1f;
            // x + y is constant along a diagonal, which makes the stripes slant. The added periods
            // keep fmod's argument positive, since it would return a negative remainder for a
            // negative one.
            const float u = std::fmod(x + y + 10000.0f * period, period);
            return cover(std::abs(u - period * 0.5f) - period * 0.22f);
        }
        case BackgroundPattern::Stars:
        case BackgroundPattern::Hearts: {
            const float big = cell * 1.6f;
            const int cx = static_cast<int>(std::floor(x / big)), cy = static_cast<int>(std::floor(y / big));
            float best = 1e9f;
            // Neighbouring cells are searched too because a shape can cross its border: a centre
            // at 0.8 of the cell with a radius of 0.22 reaches 1.02.
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    const int gx = cx + i, gy = cy + j;
                    // The shifted arguments give position, size and tilt different hash values for
                    // the same cell.
                    const glm::vec2 c((static_cast<float>(gx) + 0.2f + 0.6f * Hash(gx, gy)) * big,
                                      (static_cast<float>(gy) + 0.2f + 0.6f * Hash(gy, gx + 7)) * big);
                    const float size = big * (0.12f + 0.1f * Hash(gx + 3, gy - 5));
                    glm::vec2 p = (glm::vec2(x, y) - c) / size;
                    const float a = (Hash(gx - 11, gy + 2) - 0.5f) * 0.8f;
                    p = glm::vec2(std::cos(a) * p.x - std::sin(a) * p.y,
                                  std::sin(a) * p.x + std::cos(a) * p.y);
                    const float d = pattern == BackgroundPattern::Stars
                                        ? Star5(p, 1.0f, 0.45f)
                                        : Heart(p * 1.1f + glm::vec2(0, 0.5f));
                    // The shape was measured in units of its own size; multiplying by it returns
                    // to the pixel scale that cover expects.
                    best = std::min(best, d * size);
                }
            return cover(best);
        }
        case BackgroundPattern::Waves: {
            const float period = cell * 1.3f;
            // Horizontal stripes bent by up to a quarter cell. This can go below zero near row 0,
            // which the added periods absorb.
            const float yy = y + std::sin(x / (cell * 0.9f)) * cell * 0.25f;
            const float u = std::fmod(yy + 10000.0f * period, period);
            return cover(std::abs(u - period * 0.5f) - period * 0.12f);
        }
    }
    return 0.0f;
}

}  // namespace

std::shared_ptr<engine::Texture2D> BackgroundModels::Paint(const BackgroundModel& bg, int width, int height) {
    auto tex = std::make_shared<engine::Texture2D>(width, height);
    auto& px = tex->EditRawData();
    // Taken from the width alone: a taller picture shows more of the pattern, not a larger one.
    const float scale = static_cast<float>(width) / static_cast<float>(kWidth);
    const glm::vec3 top(bg.topColor), bottom(bg.bottomColor), pat(bg.patternColor);
    // The glow's distance, split into its column and row terms (the same sums, done once).
    std::vector<float> glowX(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float u = static_cast<float>(x) / static_cast<float>(width) - 0.5f;
        glowX[static_cast<std::size_t>(x)] = u * u;
    }
    // lround of a value in 0..255, without the library call per channel.
    auto byte = [](float v) {
        // Truncating and adding the half works for values that are not negative, which the clamp
        // at the call ensures: 127.5 becomes 128.
        const int r = static_cast<int>(v);
        return static_cast<std::uint8_t>(r + (v - static_cast<float>(r) >= 0.5f ? 1 : 0));
    };
    std::vector<float> glow(static_cast<std::size_t>(width));
    std::uint8_t* out = px.data();
    for (int y = 0; y < height; ++y) {
        // Row 0 is the bottom. The lower limit of 1 keeps a picture one row high from dividing by
        // zero.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(height - 1, 1));
        // Eases the gradient at both ends: a quarter of the way up, the mix is 0.156 and not 0.25.
        const glm::vec3 grad = glm::mix(bottom, top, t * t * (3.0f - 2.0f * t));
        // The glow is centred 58% of the way up and stretched vertically. It adds 0.09 at its
        // centre and fades out at a distance of about 0.53.
        const float v = (t - 0.58f) * 0.75f, vv = v * v;
        // A soft glow behind where the jar stands.
        for (int x = 0; x < width; ++x) {
            const float d = std::sqrt(glowX[static_cast<std::size_t>(x)] + vv);
            glow[static_cast<std::size_t>(x)] = 0.09f * std::max(0.0f, 1.0f - d * 1.9f);
        }
        for (int x = 0; x < width; ++x, out += 4) {
            glm::vec3 c = grad + glm::vec3(glow[static_cast<std::size_t>(x)]);
            if (bg.pattern != BackgroundPattern::Plain) {
                const float a = Pattern(bg.pattern, static_cast<float>(x), static_cast<float>(y), scale) *
                                bg.patternColor.a;
                if (a != 0.0f) c = glm::mix(c, pat, a);
            }
            // The glow can lift a bright channel above 1, so the clamp must come before the
            // conversion to a byte.
            for (int k = 0; k < 3; ++k) out[k] = byte(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
            out[3] = 255;
        }
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<engine::Texture2D> BackgroundModels::Picture(const BackgroundModel& bg) {
    // The title is the whole key: two backgrounds with the same title would share one picture.
    return ModelLibrary::Get().Picture("Background/" + bg.title, [&] { return Paint(bg, kWidth, kHeight); });
}

std::shared_ptr<engine::Sprite> BackgroundModels::SpriteFor(const BackgroundModel& bg) {
    // At 100 pixels a unit the backdrop measures 5.4 by 9.6 world units.
    auto s = engine::Sprite::Create(Picture(bg), kPixelsPerUnit);
    s->name = bg.title;
    return s;
}

engine::SpriteRenderer* BackgroundModels::Build(engine::GameObject& root, const BackgroundModel& bg) {
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(SpriteFor(bg));
    // The backdrop is opaque: drawn with the opaque pass, it costs nothing where the scene covers it.
    r->SetSharedMaterial(ModelLibrary::Get().Backdrop());
    return r;
}

}  // namespace game
