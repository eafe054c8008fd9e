#include "engine/ui/UIOcclusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/Shape.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

struct Box {
    glm::vec2 lo, hi;
    bool empty() const { return hi.x <= lo.x || hi.y <= lo.y; }
    float area() const { return empty() ? 0.0f : (hi.x - lo.x) * (hi.y - lo.y); }
    bool contains(const Box& b) const {
        return lo.x <= b.lo.x && lo.y <= b.lo.y && hi.x >= b.hi.x && hi.y >= b.hi.y;
    }
};

Box Intersect(const Box& a, const Box& b) {
    return {glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}

// At most this many occluders are kept (the largest): a panel, its card, a full-screen card.
constexpr std::size_t kMaxOccluders = 8;
// A quad is split around an occluder only when that saves this share of its pixels.
constexpr float kSplitShare = 0.25f;

Box Bounds(const UIVertex* v) {
    Box b{v[0].pos, v[0].pos};
    for (int i = 1; i < 4; ++i) {
        b.lo = glm::min(b.lo, v[i].pos);
        b.hi = glm::max(b.hi, v[i].pos);
    }
    return b;
}

Box ClipOf(const UIVertex& v) {
    return {{v.clip.x, v.clip.y}, {v.clip.z, v.clip.w}};
}

// Drawn as laid out by Graphic::EmitQuad without rotation: bottom-left, top-left, top-right,
// bottom-right, with every attribute affine over the rectangle (so it can be cut anywhere).
bool Upright(const UIVertex* v) {
    if (v[0].pos.x != v[1].pos.x || v[2].pos.x != v[3].pos.x || v[0].pos.y != v[3].pos.y ||
        v[1].pos.y != v[2].pos.y || v[0].pos.x >= v[3].pos.x || v[0].pos.y >= v[1].pos.y)
        return false;
    auto affine = [](glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
        const glm::vec2 e = a + c - b - d;
        return std::abs(e.x) <= 1e-4f * (1.0f + std::abs(a.x) + std::abs(c.x)) &&
               std::abs(e.y) <= 1e-4f * (1.0f + std::abs(a.y) + std::abs(c.y));
    };
    if (!affine(v[0].uv, v[1].uv, v[2].uv, v[3].uv) ||
        !affine(v[0].local, v[1].local, v[2].local, v[3].local))
        return false;
    // Colours may run bottom to top (a gradient), not across.
    return v[0].color == v[3].color && v[1].color == v[2].color && v[0].color2 == v[1].color2 &&
           v[0].color2 == v[2].color2 && v[0].color2 == v[3].color2;
}

// The larger of the two rectangles inside an upright rounded rectangle where the distance to
// its edge is at least `margin` local units and a pixel or two: the full width less the
// corners, or the full height less the corners (a pill's straight middle).
Box InsideRounded(const UIVertex* v, float margin) {
    const UIVertex& a = v[0];
    const glm::vec2 perLocal = (v[2].pos - v[0].pos) / (v[2].local - v[0].local);
    const float pixel = 1.0f / std::max(std::min(std::abs(perLocal.x), std::abs(perLocal.y)), 1e-6f);
    const glm::vec2 half(a.shape.y, a.shape.z);
    const float m = margin + 2.0f * pixel, r = a.shape.w;
    const glm::vec2 wide = half - glm::vec2(m, r + m), tall = half - glm::vec2(r + m, m);
    const bool wideOk = wide.x > 0 && wide.y > 0, tallOk = tall.x > 0 && tall.y > 0;
    if (!wideOk && !tallOk) return {};
    const glm::vec2 inner = !tallOk || (wideOk && wide.x * wide.y >= tall.x * tall.y) ? wide : tall;
    const glm::vec2 centre = v[0].pos - v[0].local * perLocal;
    const glm::vec2 reach = inner * glm::abs(perLocal);
    return {centre - reach, centre + reach};
}

bool Opaque(std::uint32_t rgba) {
    return (rgba >> 24) == 255;
}

// The screen area an upright quad covers with full opacity, or an empty box.
Box OpaqueArea(const UIVertex* v, std::uint32_t texture) {
    const UIVertex& a = v[0];
    const int kind = static_cast<int>(a.shape.x + 0.5f);
    const int method = static_cast<int>(std::fmod(a.extra.y + 0.5f, 4.0f));
    if (method != 0 || !Opaque(v[0].color) || !Opaque(v[1].color)) return {};
    Box area = Bounds(v);
    if (kind == static_cast<int>(ShapeKind::Texture)) {
        // Only plain rectangles: a picture may be transparent anywhere.
        const glm::vec2 white = UIAtlas::WhiteUV();
        for (int i = 0; i < 4; ++i)
            if (texture != 0 || v[i].uv != white) return {};
    } else if (kind == static_cast<int>(ShapeKind::RoundedRect)) {
        if (a.extra.x > 0.0f && !Opaque(a.color2)) return {};
        area = InsideRounded(v, a.extra.w);
    } else {
        return {};
    }
    return Intersect(area, ClipOf(a));
}

// The vertex of an upright quad at screen point p, every attribute interpolated.
UIVertex At(const UIVertex* v, glm::vec2 p) {
    const float tx = (p.x - v[0].pos.x) / (v[3].pos.x - v[0].pos.x);
    const float ty = (p.y - v[0].pos.y) / (v[1].pos.y - v[0].pos.y);
    UIVertex out = v[0];
    out.pos = p;
    out.uv = v[0].uv + tx * (v[3].uv - v[0].uv) + ty * (v[1].uv - v[0].uv);
    out.local = v[0].local + tx * (v[3].local - v[0].local) + ty * (v[1].local - v[0].local);
    std::uint32_t c = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float lo = static_cast<float>((v[0].color >> shift) & 255u);
        const float hi = static_cast<float>((v[1].color >> shift) & 255u);
        c |= static_cast<std::uint32_t>(std::lround(lo + ty * (hi - lo))) << shift;
    }
    out.color = c;
    return out;
}

using Quad = std::array<UIVertex, 4>;

Quad Piece(const UIVertex* v, const Box& b) {
    return {At(v, b.lo), At(v, {b.lo.x, b.hi.y}), At(v, b.hi), At(v, {b.hi.x, b.lo.y})};
}

// Where a rounded rectangle shows its plain fill colour: in from the edge by the corner, the
// border, the soft edge and a pixel of anti-aliasing. Empty for other quads.
Box PlainInside(const UIVertex* v) {
    const UIVertex& a = v[0];
    const int method = static_cast<int>(std::fmod(a.extra.y + 0.5f, 4.0f));
    if (static_cast<int>(a.shape.x + 0.5f) != static_cast<int>(ShapeKind::RoundedRect) || method != 0)
        return {};
    return InsideRounded(v, a.extra.x + a.extra.w);
}

// Shapes whose inside is worth drawing as a plain colour: larger than this many pixels.
constexpr float kPlainInsideMin = 4096.0f;

void MakeSolid(Quad& k) {
    for (UIVertex& v : k) v.shape.x = static_cast<float>(ShapeKind::Solid);
}

// Adds a kept quad, drawing what is a plain colour with the plain-colour shader: plain
// rectangles whole, large rounded rectangles as their plain inside and the four edge bands.
void EmitPlain(UIDrawList& out, Quad& k, std::uint32_t texture) {
    const UIVertex* v = k.data();
    if (Upright(v)) {
        const int kind = static_cast<int>(v[0].shape.x + 0.5f);
        const int method = static_cast<int>(std::fmod(v[0].extra.y + 0.5f, 4.0f));
        const glm::vec2 white = UIAtlas::WhiteUV();
        if (kind == static_cast<int>(ShapeKind::Texture) && texture == 0 && method == 0 && v[0].uv == white &&
            v[1].uv == white && v[2].uv == white && v[3].uv == white) {
            MakeSolid(k);
        } else if (const Box full = Bounds(v), inside = Intersect(PlainInside(v), full);
                   inside.area() >= kPlainInsideMin) {
            const Box bands[4] = {{full.lo, {full.hi.x, inside.lo.y}},
                                  {{full.lo.x, inside.hi.y}, full.hi},
                                  {{full.lo.x, inside.lo.y}, {inside.lo.x, inside.hi.y}},
                                  {{inside.hi.x, inside.lo.y}, {full.hi.x, inside.hi.y}}};
            for (const Box& band : bands)
                if (!band.empty()) {
                    Quad p = Piece(v, band);
                    out.AddQuad(p[0], p[1], p[2], p[3]);
                }
            Quad p = Piece(v, inside);
            MakeSolid(p);
            out.AddQuad(p[0], p[1], p[2], p[3]);
            return;
        }
    }
    out.AddQuad(k[0], k[1], k[2], k[3]);
}

}  // namespace

double UIOcclusion::CoveredPixels(const UIDrawList& list, glm::vec2 screen) {
    const Box screenBox{{0, 0}, screen};
    double total = 0;
    const auto& v = list.vertices();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4)
        total += Intersect(Intersect(Bounds(&v[q]), ClipOf(v[q])), screenBox).area();
    return total;
}

void UIOcclusion::Cull(UIDrawList& list, glm::vec2 screen) {
    const auto& vertices = list.vertices();
    const std::size_t quads = vertices.size() / 4;
    if (quads < 2) return;
    // Which batch (texture) each quad draws with.
    std::vector<std::uint32_t> textureOf(quads, 0);
    for (const auto& b : list.batches())
        for (std::uint32_t i = b.firstIndex / 6; i < (b.firstIndex + b.indexCount) / 6 && i < quads; ++i)
            textureOf[i] = b.texture;

    // From the top down: what each quad still shows, given the opaque quads above it.
    const Box screenBox{{0, 0}, screen};
    std::vector<Box> occluders;
    std::vector<std::vector<Quad>> kept(quads);
    bool changed = false;
    for (std::size_t q = quads; q-- > 0;) {
        const UIVertex* v = &vertices[q * 4];
        const Box shown = Intersect(Intersect(Bounds(v), ClipOf(v[0])), screenBox);
        const bool upright = Upright(v);
        bool hidden = shown.empty();
        for (const Box& o : occluders) hidden = hidden || o.contains(shown);
        if (hidden) {
            changed = true;
            continue;
        }
        // The occluder that hides most of it, if cutting it out is worth a few more quads.
        const Box* best = nullptr;
        float bestArea = 0;
        if (upright)
            for (const Box& o : occluders)
                if (float a = Intersect(o, shown).area(); a > bestArea) {
                    bestArea = a;
                    best = &o;
                }
        if (best && bestArea >= kSplitShare * shown.area()) {
            const Box hole = Intersect(*best, shown);
            const Box full = Bounds(v);
            const Box bands[4] = {{full.lo, {full.hi.x, hole.lo.y}},
                                  {{full.lo.x, hole.hi.y}, full.hi},
                                  {{full.lo.x, hole.lo.y}, {hole.lo.x, hole.hi.y}},
                                  {{hole.hi.x, hole.lo.y}, {full.hi.x, hole.hi.y}}};
            for (const Box& band : bands) {
                const Box bandShown = Intersect(band, shown);
                bool bandHidden = bandShown.empty();
                for (const Box& o : occluders) bandHidden = bandHidden || o.contains(bandShown);
                if (!bandHidden) kept[q].push_back(Piece(v, band));
            }
            changed = true;
        } else {
            kept[q].push_back({v[0], v[1], v[2], v[3]});
        }
        if (upright) {
            const Box area = Intersect(OpaqueArea(v, textureOf[q]), screenBox);
            if (!area.empty()) {
                occluders.push_back(area);
                std::sort(occluders.begin(), occluders.end(),
                          [](const Box& a, const Box& b) { return a.area() > b.area(); });
                if (occluders.size() > kMaxOccluders) occluders.resize(kMaxOccluders);
            }
        }
    }
    (void)changed;

    UIDrawList out;
    std::size_t q = 0;
    for (const auto& b : list.batches()) {
        out.SetTexture(b.texture);
        for (; q < quads && q * 6 < b.firstIndex + b.indexCount; ++q)
            for (Quad& k : kept[q]) EmitPlain(out, k, b.texture);
    }
    list = std::move(out);
}

}  // namespace engine
