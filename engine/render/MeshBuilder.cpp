/*
 * Generates shapes as ready-to-use meshes. Most generators add vertices with normals to a Build,
 * join them by index, and let Make move the arrays into a Mesh. Capsule, cylinders, torus and coin
 * describe just an x, y profile, which Lathe turns into entries and Revolve sweeps about y. Star
 * and heart describe just a flat outline, which Inflated thickens and domes. Combine and SetColor
 * work on finished meshes instead. Counts that are too low are raised to the least that still
 * forms the shape.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kPi = glm::pi<float>();

// Collects vertices and triangles; every triangle is wound to agree with its vertex normals,
// so the shape code never has to think about winding.
struct Build {
    std::vector<MeshVertex> v;
    std::vector<std::uint32_t> idx;

    // Indices count up from 0 in the order of adding, which lets the grid shapes compute an index
    // by arithmetic instead of storing it.
    std::uint32_t Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv,
                      const glm::vec4& c = glm::vec4(1)) {
        v.push_back(MeshVertex{p, n, uv, c});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The cross product is twice the area long, so this drops triangles with an area below
        // about 5e-11, whose direction would be mostly rounding error.
        if (glm::dot(face, face) < 1e-20f) return;  // degenerate (poles, creases)
        const glm::vec3 ref = v[a].normal + v[b].normal + v[c].normal;
        // The cross product of a kept triangle points the way its normals do. Normals must
        // therefore point outwards before the triangle is added, as a reversed one turns the
        // triangle round.
        if (glm::dot(face, ref) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // The corners must follow the outline, since a-c is used as the diagonal. Each half is tested
    // by itself, so a quad with one side shrunk to a point still gives its other triangle.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {  // a-b-c-d around
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Make(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        // Both arrays are moved out, so this is the last call on a Build. SetVertices also works
        // out the bounds.
        m->SetVertices(std::move(v));
        m->SetIndices(std::move(idx));
        return m;
    }
};

// Revolves entries of (position, normal, v) about y.
struct LatheEntry {
    glm::vec2 p;
    glm::vec2 n;
    float v;
    bool joinPrevious;  // false for the second copy of a crease point
};

std::shared_ptr<Mesh> Revolve(const std::vector<LatheEntry>& entries, int segments, const char* name) {
    Build b;
    segments = std::max(segments, 3);
    // Each ring holds one vertex more than there are segments: the last lies on the first but has
    // u = 1, so the texture does not run backwards across the seam. With 8 segments, ring i starts
    // at vertex 9 * i.
    const int ring = segments + 1;
    for (const auto& e : entries) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            b.Add({e.p.x * c, e.p.y, e.p.x * s}, glm::normalize(glm::vec3(e.n.x * c, e.n.y, e.n.x * s)),
                  {static_cast<float>(j) / static_cast<float>(segments), e.v});
        }
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // At a crease two rings lie in the same place with different normals. They are left
        // unjoined, since a band between them would have no width.
        if (!entries[i].joinPrevious) continue;
        const auto r0 = static_cast<std::uint32_t>((i - 1) * static_cast<std::size_t>(ring));
        const auto r1 = static_cast<std::uint32_t>(i * static_cast<std::size_t>(ring));
        for (int j = 0; j < segments; ++j) {
            const auto uj = static_cast<std::uint32_t>(j);
            b.Quad(r0 + uj, r1 + uj, r1 + uj + 1, r0 + uj + 1);
        }
    }
    return b.Make(name);
}

// Turns the direction (x, y) into (y, -x), a quarter turn clockwise. Going up a cylinder's side
// gives (0, 1) and so the normal (1, 0), away from the axis. Profiles therefore run from bottom to
// top along the outside.
glm::vec2 SegmentNormal(const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 t = b - a;
    const float len = glm::length(t);
    if (len < 1e-9f) return {0, 0};
    return glm::vec2(t.y, -t.x) / len;  // the outside is on the right of the walk
}

// Spreads v by length along the profile, so a texture is not squeezed where points are dense. A
// capped cylinder of radius 1 and height 2 has pieces of 1, 2 and 1, giving v = 0, 0.25, 0.75, 1.
std::vector<float> ProfileV(const std::vector<glm::vec2>& profile) {
    std::vector<float> v(profile.size(), 0.0f);
    float total = 0;
    for (std::size_t i = 1; i < profile.size(); ++i) {
        total += glm::length(profile[i] - profile[i - 1]);
        v[i] = total;
    }
    // A profile without length keeps v at 0 instead of dividing by zero.
    if (total > 0)
        for (auto& x : v) x /= total;
    return v;
}

// Tangent offsets across a rounded edge band with evenly spaced angles.
std::vector<float> RoundedCoords(float half, float r, int k) {
    // The tangent makes the normals turn in equal angles once RoundedBox pushes the grid onto the
    // curve. For half = 1, r = 0.25 and k = 2 the result is -1, -0.854, -0.75, 0.75, 0.854, 1.
    std::vector<float> out;
    const float inner = half - r;
    for (int i = k; i >= 1; --i)
        out.push_back(-inner - r * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(k)));
    out.push_back(-inner);
    // When the rounding takes up the whole side, both inner edges fall on 0 and one entry is
    // enough, so the list has 2k + 1 entries instead of 2k + 2.
    if (inner > 1e-6f) out.push_back(inner);
    for (int i = 1; i <= k; ++i)
        out.push_back(inner + r * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(k)));
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    auto m = Ellipsoid(glm::vec3(radius), segments, rings);
    m->SetName("Sphere");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Ellipsoid(const glm::vec3& r, int segments, int rings) {
    Build b;
    segments = std::max(segments, 3);
    // Two is the least that leaves a ring between the poles.
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        // Latitude runs from -90 to 90 degrees, so v = 0 is the bottom pole.
        const float theta = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec3 unit(std::cos(theta) * std::cos(phi), std::sin(theta),
                                 std::cos(theta) * std::sin(phi));
            const glm::vec3 p = unit * r;
            // Dividing by the squared radii gives the true surface direction, which differs from
            // the direction of p when the radii differ. With r = (2, 1, 1) halfway up, p is (1.41,
            // 0.71, 0) but the normal is (0.45, 0.89, 0). The small term avoids dividing by zero
            // for a flat axis.
            b.Add(p, glm::normalize(p / (r * r + 1e-12f)),
                  {static_cast<float>(j) / static_cast<float>(segments),
                   static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<std::uint32_t>(i) * ring + static_cast<std::uint32_t>(j);
            b.Quad(a, a + ring, a + ring + 1, a + 1);
        }
    return b.Make("Ellipsoid");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
    // The height includes both caps, so anything below the diameter becomes a sphere. Radius 0.5
    // and height 2 put the cap centres at y = -0.5 and 0.5.
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f - radius;
    std::vector<glm::vec2> pts, nrm;
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {  // bottom cap, pole to equator
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        nrm.emplace_back(std::cos(a), std::sin(a));
        pts.push_back(glm::vec2(0, -half) + nrm.back() * radius);
    }
    // The equator is added a second time here at the upper cap's height. The band between the two
    // copies is the straight side; in a sphere it has no area and Tri drops it.
    for (int i = 0; i <= rings; ++i) {  // top cap, equator to pole
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(rings);
        nrm.emplace_back(std::cos(a), std::sin(a));
        pts.push_back(glm::vec2(0, half) + nrm.back() * radius);
    }
    // The cosine of a rounded quarter turn is not exactly 0. Setting x puts each pole ring right
    // on the axis, so its surplus triangles have no area and are dropped.
    pts.front().x = 0;
    pts.back().x = 0;
    auto m = Lathe(pts, nrm, segments);
    m->SetName("Capsule");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size) {
    // Each face gets its own four vertices, 24 in all, because a shared corner could hold only one
    // normal and the edges would look rounded.
    Build b;
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0);
            n[axis] = static_cast<float>(sign);
            // The two axes of the face follow in cyclic order: for y (1) they are z (2) and x (0).
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            std::uint32_t ids[4];
            // The sign pairs go round the face as Quad needs. The same order serves both signs,
            // since Tri turns the triangles of one of them.
            const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0);
                p[axis] = h[axis] * static_cast<float>(sign);
                p[u] = h[u] * su[k];
                p[w] = h[w] * sw[k];
                ids[k] = b.Add(p, n, {(su[k] + 1) * 0.5f, (sw[k] + 1) * 0.5f});
            }
            b.Quad(ids[0], ids[1], ids[2], ids[3]);
        }
    }
    return b.Make("Box");
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(const glm::vec3& size, float radius, int k) {
    const glm::vec3 h = size * 0.5f;
    // A larger radius would make the inner box negative in size and the clamp below meaningless.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    // Without a radius, grid points lie on the inner box and s - in has no direction to normalise.
    if (radius <= 1e-6f) return Box(size);
    k = std::max(k, 1);
    const glm::vec3 inner = h - glm::vec3(radius);
    Build b;
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        const auto cu = RoundedCoords(h[u], radius, k), cw = RoundedCoords(h[w], radius, k);
        for (int sign = -1; sign <= 1; sign += 2) {
            const auto base = static_cast<std::uint32_t>(b.v.size());
            for (float y : cw)
                for (float x : cu) {
                    glm::vec3 s(0);
                    s[axis] = h[axis] * static_cast<float>(sign);
                    s[u] = x;
                    s[w] = y;
                    // Finds the nearest point of the inner box; the vertex then goes radius away
                    // from it. For size 2 and radius 0.25, s = (1, 1, 0) gives in = (0.75, 0.75,
                    // 0) and a vertex at (0.927, 0.927, 0). On the flat part the point stays where
                    // it is. Neighbouring faces reach the same points and normals along their
                    // common border, so no edge shows.
                    const glm::vec3 in = glm::clamp(s, -inner, inner);
                    const glm::vec3 n = glm::normalize(s - in);
                    b.Add(in + n * radius, n, {(x / h[u] + 1) * 0.5f, (y / h[w] + 1) * 0.5f});
                }
            const auto nu = static_cast<std::uint32_t>(cu.size());
            for (std::uint32_t j = 0; j + 1 < cw.size(); ++j)
                for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                    const auto a = base + j * nu + i;
                    b.Quad(a, a + 1, a + nu + 1, a + nu);
                }
        }
    }
    return b.Make("RoundedBox");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, bool caps) {
    const float h = height * 0.5f;
    std::vector<glm::vec2> p;
    // The capped profile starts and ends on the axis, which closes the ends; the other is the bare
    // side.
    if (caps)
        p = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
    else
        p = {{radius, -h}, {radius, h}};
    // The right angle between cap and side exceeds the 40 degree crease, so that edge stays sharp.
    auto m = Lathe(p, segments, 40.0f);
    m->SetName("Cylinder");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::RoundedCylinder(float radius, float height, float bevel, int segments,
                                                   int bevelSegments) {
    const float h = height * 0.5f;
    // A larger bevel would cross the axis or run past half the height.
    bevel = std::clamp(bevel, 0.0f, std::min(radius, h));
    std::vector<glm::vec2> p, n;
    // The cap's centre has the same normal as the first bevel point, so the cap is shaded flat up
    // to where the curve begins.
    p.push_back({0, -h});
    n.push_back({0, -1});
    bevelSegments = std::max(bevelSegments, 1);
    for (int i = 0; i <= bevelSegments; ++i) {
        const float a = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(bevelSegments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        // The arc is centred one bevel in from the corner. Radius 1, height 2 and bevel 0.2 take
        // it from (0.8, -1) to (1, -0.8).
        p.push_back(glm::vec2(radius - bevel, -h + bevel) + d * bevel);
        n.push_back(d);
    }
    for (int i = 0; i <= bevelSegments; ++i) {
        const float a = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(bevelSegments);
        const glm::vec2 d(std::cos(a), std::sin(a));
        p.push_back(glm::vec2(radius - bevel, h - bevel) + d * bevel);
        n.push_back(d);
    }
    p.push_back({0, h});
    n.push_back({0, 1});
    auto m = Lathe(p, n, segments);
    m->SetName("RoundedCylinder");
    return m;
}

// Derives the normals from the pieces next to each point: a gentle bend gets one blended normal, a
// bend sharper than creaseDegrees gets two entries. The end points take the normal of their one
// piece.
std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<glm::vec2>& profile, int segments,
                                         float creaseDegrees) {
    std::vector<LatheEntry> entries;
    if (profile.size() < 2) return std::make_shared<Mesh>("Lathe");
    const auto v = ProfileV(profile);
    // Cosines fall as angles grow, so a dot product below this means a sharper bend. At 40 degrees
    // the limit is 0.766; a right angle gives 0 and is split.
    const float creaseCos = std::cos(glm::radians(creaseDegrees));
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2 prev = i > 0 ? SegmentNormal(profile[i - 1], profile[i]) : glm::vec2(0);
        const glm::vec2 next =
            i + 1 < profile.size() ? SegmentNormal(profile[i], profile[i + 1]) : glm::vec2(0);
        if (i == 0) {
            entries.push_back({profile[i], next, v[i], false});
        } else if (i + 1 == profile.size()) {
            entries.push_back({profile[i], prev, v[i], true});
        } else if (glm::dot(prev, next) < creaseCos) {
            // The first copy ends the band before the crease, the second starts the next one with
            // its own normal.
            entries.push_back({profile[i], prev, v[i], true});
            entries.push_back({profile[i], next, v[i], false});
        } else {
            glm::vec2 avg = prev + next;
            // Opposite normals cancel out and leave nothing to normalise, so the next piece
            // decides.
            avg = glm::length(avg) > 1e-9f ? glm::normalize(avg) : next;
            entries.push_back({profile[i], avg, v[i], true});
        }
    }
    return Revolve(entries, segments, "Lathe");
}

// Takes the normals as given and joins each point to the one before, so no creases are made.
// Points beyond the end of normals face straight out from the axis.
std::shared_ptr<Mesh> MeshBuilder::Lathe(const std::vector<glm::vec2>& profile,
                                         const std::vector<glm::vec2>& normals, int segments) {
    std::vector<LatheEntry> entries;
    const auto v = ProfileV(profile);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2 n = i < normals.size() ? normals[i] : glm::vec2(1, 0);
        entries.push_back({profile[i], n, v[i], i > 0});
    }
    return Revolve(entries, segments, "Lathe");
}

std::shared_ptr<Mesh> MeshBuilder::Torus(float R, float r, int segments, int sides) {
    std::vector<glm::vec2> p, n;
    sides = std::max(sides, 3);
    // The tube's circle is closed by repeating its first point, so v can reach 1. It starts at the
    // bottom and goes outwards first: R = 2 and r = 0.5 give (2, -0.5), then (2.5, 0) a quarter
    // turn on.
    for (int i = 0; i <= sides; ++i) {
        const float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        const glm::vec2 d(std::cos(a), std::sin(a));
        p.push_back(glm::vec2(R, 0) + d * r);
        n.push_back(d);
    }
    auto m = Lathe(p, n, segments);
    m->SetName("Torus");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Inflated(const std::vector<glm::vec2>& outline, float depth, float dome,
                                            int edgeSegments, int faceRings) {
    Build b;
    const std::size_t n = outline.size();
    if (n < 3) return std::make_shared<Mesh>("Inflated");
    glm::vec2 c(0);
    for (const auto& p : outline) c += p;
    // This is the mean of the points, so densely sampled stretches count for more. Rings shrink
    // straight towards it, which suits outlines where the line from the centre to each point stays
    // inside.
    c /= static_cast<float>(n);
    const float e = depth * 0.5f;
    edgeSegments = std::max(edgeSegments, 2);
    faceRings = std::max(faceRings, 1);
    // Round edge: rings pulled towards the centre (radially, so tips never fold over).
    std::vector<std::vector<std::uint32_t>> rings;
    for (int k = 0; k <= edgeSegments; ++k) {
        // The angle runs from back to front. The middle ring keeps the full outline and the end
        // rings are drawn in by e: with depth 0.4, a point 1 from the centre ends up at 0.8.
        const float t = -kPi * 0.5f + kPi * static_cast<float>(k) / static_cast<float>(edgeSegments);
        std::vector<std::uint32_t> ring;
        for (const auto& o : outline) {
            const glm::vec2 d = o - c;
            const float len = std::max(glm::length(d), 1e-6f);
            // The limit keeps narrow places from collapsing. A point 0.25 from the centre with e =
            // 0.2 would move by 0.8 of its distance; it moves by 0.6 and stops at 0.1.
            const float pull = std::min(e * (1.0f - std::cos(t)) / len, 0.6f);
            const glm::vec2 q = c + d * (1.0f - pull);
            const glm::vec2 rd = d / len;
            ring.push_back(b.Add({q.x, q.y, e * std::sin(t)},
                                 glm::normalize(glm::vec3(rd * std::cos(t), std::sin(t))), {q.x, q.y}));
        }
        rings.push_back(ring);
    }
    for (std::size_t k = 0; k + 1 < rings.size(); ++k)
        for (std::size_t i = 0; i < n; ++i) {
            // The outline is closed, so the last point joins the first without a doubled seam
            // vertex.
            const std::size_t j = (i + 1) % n;
            b.Quad(rings[k][i], rings[k][j], rings[k + 1][j], rings[k + 1][i]);
        }
    // Domed faces from the last edge rings to the centre.
    for (int side = -1; side <= 1; side += 2) {
        const auto& rim = side > 0 ? rings.back() : rings.front();
        // The dome starts from the edge's own vertices, so the two parts share normals and no line
        // shows between them.
        std::vector<std::uint32_t> prev = rim;
        // Rings go from the rim inwards while the height rises by 1 - t * t. With three face rings
        // they reach 0.56, 0.89 and then all of dome, steep at the rim and level in the middle.
        for (int m = faceRings - 1; m >= 0; --m) {
            const float t = static_cast<float>(m) / static_cast<float>(faceRings);
            std::vector<std::uint32_t> cur;
            if (m == 0) {
                const auto centre = b.Add({c.x, c.y, static_cast<float>(side) * (e + dome)},
                                          {0, 0, static_cast<float>(side)}, c);
                // The innermost step is a fan, as the centre is a single vertex.
                for (std::size_t i = 0; i < n; ++i) b.Tri(prev[i], prev[(i + 1) % n], centre);
                break;
            }
            for (std::size_t i = 0; i < n; ++i) {
                const glm::vec3 rp = b.v[rim[i]].position;
                const glm::vec2 q = c + (glm::vec2(rp) - c) * t;
                cur.push_back(b.Add({q.x, q.y, static_cast<float>(side) * (e + dome * (1.0f - t * t))},
                                    {0, 0, static_cast<float>(side)}, q));
            }
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                b.Quad(prev[i], prev[j], cur[j], cur[i]);
            }
            prev = cur;
        }
    }
    auto mesh = b.Make("Inflated");
    // The normals given so far were rough and served to settle the winding. The final ones come
    // from the triangles, so this has to follow Make.
    mesh->RecalculateNormals();
    return mesh;
}

namespace {
// Outline samples per full detail sample, edge segments and face rings of the inflation.
constexpr float kDetailSamples[3] = {1.0f, 0.67f, 0.5f};
constexpr int kDetailEdges[3] = {5, 3, 2};
constexpr int kDetailRings[3] = {3, 2, 1};
}  // namespace

std::shared_ptr<Mesh> MeshBuilder::StarPrism(int points, float outerRadius, float innerRadius, float depth,
                                             float dome, int detail) {
    points = std::max(points, 3);
    // Keeps detail a valid index into the three-entry tables.
    detail = std::clamp(detail, 0, 2);
    std::vector<glm::vec2> outline;
    // Five points give 60, 40 or 30 samples for detail 0, 1 and 2.
    const int samples = static_cast<int>(static_cast<float>(points * 12) * kDetailSamples[detail]);
    for (int i = 0; i < samples; ++i) {
        const float phi = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(samples);
        // The cosine is 1 at a tip and -1 between tips, mapped here to 1 and 0. The power makes
        // the arms slimmer: the value 0.5 becomes 0.33.
        const float w = std::pow((std::cos(static_cast<float>(points) * phi) + 1.0f) * 0.5f, 1.6f);
        const float r = innerRadius + (outerRadius - innerRadius) * w;
        const float a = phi + kPi * 0.5f;  // first tip points up
        outline.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    auto m = Inflated(outline, depth, dome, kDetailEdges[detail], kDetailRings[detail]);
    m->SetName("Star");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::HeartPrism(float size, float depth, float dome, int detail) {
    detail = std::clamp(detail, 0, 2);
    std::vector<glm::vec2> outline;
    // Gives 72, 48 or 36 samples.
    const int samples = static_cast<int>(72.0f * kDetailSamples[detail]);
    for (int i = 0; i < samples; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(samples);
        const float s = std::sin(t);
        const float x = 16.0f * s * s * s;
        // Before the shift, t = 0 gives the notch at y = 5 and half a turn gives the tip at y =
        // -17.
        const float y =
            13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        outline.emplace_back(x, y + 2.5f);  // centred on its area so the inflation is even
    }
    for (int pass = 0; pass < 3; ++pass) {  // soften the cusp and the tip
        // Each pass reads from a copy, so a point is averaged with its neighbours' old positions
        // and not with ones already moved. The weights 1, 2, 1 add up to 4. Adding the size before
        // subtracting 1 keeps the unsigned index from wrapping below 0.
        auto prev = outline;
        for (std::size_t i = 0; i < prev.size(); ++i)
            outline[i] =
                (prev[(i + prev.size() - 1) % prev.size()] + prev[i] * 2.0f + prev[(i + 1) % prev.size()]) *
                0.25f;
    }
    // The unscaled curve is 32 wide, so the heart comes out a little narrower than 0.94 * size.
    for (auto& p : outline) p *= size / 34.0f;
    auto m = Inflated(outline, depth, dome, kDetailEdges[detail], kDetailRings[detail]);
    m->SetName("Heart");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Coin(float radius, float thickness, int segments) {
    const float h = thickness * 0.5f;
    const float rim = radius * 0.16f;
    const float inset = thickness * 0.18f;
    // Runs from the bottom centre round the raised rim to the top centre. For radius 1 and
    // thickness 0.2 the sunken faces lie at y = -0.064 and 0.064 out to x = 0.84, and the rim
    // peaks at x = 0.904.
    std::vector<glm::vec2> p = {{0, -h + inset},
                                {radius - rim, -h + inset},
                                {radius - rim * 0.6f, -h},
                                {radius - rim * 0.15f, -h + h * 0.15f},
                                {radius, -h * 0.45f},
                                {radius, h * 0.45f},
                                {radius - rim * 0.15f, h - h * 0.15f},
                                {radius - rim * 0.6f, h},
                                {radius - rim, h - inset},
                                {0, h - inset}};
    // With those proportions the sharpest bend is about 47 degrees, under the limit of 50, so the
    // whole rim is shaded smoothly. A thicker coin can pass the limit and gain hard edges.
    auto m = Lathe(p, segments, 50.0f);
    m->SetName("Coin");
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
    Build b;
    const float x = width * 0.5f, y = height * 0.5f;
    // The quad faces -z, towards a viewer who looks along +z.
    const glm::vec3 n(0, 0, -1);
    const auto a = b.Add({-x, -y, 0}, n, {0, 0});
    const auto c = b.Add({x, -y, 0}, n, {1, 0});
    const auto d = b.Add({x, y, 0}, n, {1, 1});
    const auto e = b.Add({-x, y, 0}, n, {0, 1});
    // Taken in this order the triangles would face +z, so Tri swaps their last two corners to
    // match the normal.
    b.Quad(a, c, d, e);
    return b.Make("Quad");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int segments) {
    Build b;
    segments = std::max(segments, 1);
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j <= segments; ++j)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float w = static_cast<float>(j) / static_cast<float>(segments);
            b.Add({(u - 0.5f) * width, 0, (w - 0.5f) * depth}, {0, 1, 0}, {u, w});
        }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // Vertices are stored row by row. With two segments a row has 3, and the last cell
            // starts at 4 and joins 4, 5, 8 and 7.
            const auto a = j * row + i;
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    return b.Make("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::Disc(float radius, int segments, int rings, const glm::vec4& center,
                                        const glm::vec4& edge) {
    Build b;
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // The centre is vertex 0, so ring r starts at 1 + (r - 1) * segments.
    const auto mid = b.Add({0, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, center);
    // Rings have no doubled seam vertex: the texture is laid flat across the disc and does not
    // wrap, so the modulo below can close them.
    const auto ring = static_cast<std::uint32_t>(segments);
    for (int r = 1; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        for (int j = 0; j < segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const glm::vec2 d(std::cos(phi), std::sin(phi));
            // The colour follows a smooth step from the centre: a quarter of the way out it is
            // 0.16 edge colour, halfway 0.5. It is stored per vertex, so more rings follow that
            // curve more closely.
            b.Add({d.x * radius * t, 0, d.y * radius * t}, {0, 1, 0},
                  {0.5f + d.x * t * 0.5f, 0.5f + d.y * t * 0.5f},
                  glm::mix(center, edge, t * t * (3 - 2 * t)));
        }
    }
    for (std::uint32_t j = 0; j < ring; ++j) b.Tri(mid, 1 + j, 1 + (j + 1) % ring);
    for (std::uint32_t r = 1; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t j = 0; j < ring; ++j) {
            const auto a = 1 + (r - 1) * ring, c = 1 + r * ring;
            b.Quad(a + j, a + (j + 1) % ring, c + (j + 1) % ring, c + j);
        }
    return b.Make("Disc");
}

std::shared_ptr<Mesh> MeshBuilder::Combine(const std::vector<Part>& parts) {
    std::vector<MeshVertex> verts;
    std::vector<std::vector<std::uint32_t>> subs(1);
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        // The part's indices count from its own first vertex and must be moved past the vertices
        // already stored.
        const auto base = static_cast<std::uint32_t>(verts.size());
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
        // Doubling x turns (1, 1, 0) into (0.5, 1, 0) before normalising.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // Mirroring reverses the winding. Build is not used here to correct it, so the second and
        // third index of each triangle are swapped below.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        // Works on a copy of each vertex, so the part's mesh is unchanged and can appear in
        // several parts.
        for (auto v : part.mesh->vertices()) {
            v.position = glm::vec3(part.transform * glm::vec4(v.position, 1.0f));
            const glm::vec3 n = nm * v.normal;
            v.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : v.normal;
            v.color *= part.color;
            verts.push_back(v);
        }
        const auto target = static_cast<std::size_t>(std::max(part.submesh, 0));
        // All submeshes of a part go into this one target. Targets that are skipped over stay
        // empty, and a negative one counts as 0.
        if (subs.size() <= target) subs.resize(target + 1);
        for (int s = 0; s < part.mesh->subMeshCount(); ++s) {
            const auto& ids = part.mesh->GetIndices(s);
            for (std::size_t i = 0; i + 2 < ids.size(); i += 3) {
                subs[target].push_back(base + ids[i]);
                subs[target].push_back(base + ids[mirrored ? i + 2 : i + 1]);
                subs[target].push_back(base + ids[mirrored ? i + 1 : i + 2]);
            }
        }
    }
    auto m = std::make_shared<Mesh>("Combined");
    m->SetVertices(std::move(verts));
    m->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s) m->SetIndices(std::move(subs[s]), static_cast<int>(s));
    return m;
}

// Replaces colour and alpha on each vertex. Going through EditVertices raises the mesh's version,
// so the next Upload sends the new colours.
void MeshBuilder::SetColor(Mesh& mesh, const glm::vec4& color) {
    for (auto& v : mesh.EditVertices()) v.color = color;
}

}  // namespace engine
