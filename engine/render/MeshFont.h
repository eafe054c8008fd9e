#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class Texture2D;

/// A TrueType font rendered on demand into a signed-distance glyph atlas, for 3D text.
/// Metrics are in ems (1 = the font's line height in pixels at the atlas size). A glyph costs
/// about a millisecond to render, so the printable ones can be made ahead of time (at build
/// time) and loaded from a file.
class MeshFont {
public:
    struct Glyph {
        /// Atlas rectangle (u0, v0, u1, v1).
        glm::vec4 uv{0.0f};
        /// Quad size and offset from the pen position on the baseline, in ems.
        glm::vec2 size{0.0f};
        glm::vec2 offset{0.0f};
        float advance = 0;
    };

    ~MeshFont();
    /// Loads a .ttf file; nullptr when it cannot be read or parsed.
    static std::shared_ptr<MeshFont> Load(const std::string& path, int pixelHeight = 64);
    /// Comfortaa Bold, else DejaVu Sans, cached per engine; nullptr when neither is installed.
    static std::shared_ptr<MeshFont> Default();
    /// The glyph file (Save) the default font adopts when it is first made, so a run that shows
    /// no 3D text never reads it; a missing or stale file is said once in the log, and its
    /// glyphs are then rendered as text needs them.
    static void SetDefaultGlyphs(const std::string& path);

    /// The glyph of a code point (a missing one gives the font's fallback glyph).
    const Glyph& GetGlyph(std::uint32_t codepoint);
    /// Extra advance between two code points, in ems.
    float Kerning(std::uint32_t a, std::uint32_t b) const;
    /// Renders every printable ASCII glyph not rendered yet.
    void RenderPrintable();
    /// Writes the glyphs rendered so far and the atlas part they fill.
    bool Save(const std::string& path, std::string* error) const;
    /// Adopts the glyphs of a file saved from this font file at this size, if none is rendered
    /// yet; false with a reason (and nothing changed) when it is missing, damaged or not ours.
    bool Load(const std::string& path, std::string* error);
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }

private:
    MeshFont() = default;
    std::uint64_t Identity() const;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Texture2D> atlas_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

}  // namespace engine
