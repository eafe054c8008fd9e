#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Font;
class Graphic;
class UIAtlas;
class UIRenderer;

/// The interface service: keeps the live canvases, lays them out, collects the pointer
/// targets, batches their graphics and draws them after the 3D cameras. Made on first use.
class UISystem : public FrameHooks {
public:
    /// Draw order after the renderer's cameras.
    static constexpr int kOrder = 1000;

    struct Stats {
        int drawCalls = 0;  // batches of the last built frame
        int quads = 0;
        int graphics = 0;
        /// Screen pixels the quads cover (each layer counted): what a software rasteriser shades.
        double pixels = 0;
    };
    /// A graphic that can take pointer rays, in drawing order.
    struct Target {
        Graphic* graphic;
        glm::vec4 clip;
    };

    UISystem();
    ~UISystem() override;

    /// The engine's interface service (made on first use).
    static UISystem& Get();
    /// The service if it exists, else nullptr.
    static UISystem* Find();

    void Register(Canvas* c);
    void Unregister(Canvas* c);
    /// The canvases that draw separately, in drawing order (lowest sorting order first).
    std::vector<Canvas*> SortedCanvases() const;

    /// Fits root canvases to the screen and runs the layout groups.
    void UpdateLayout();
    /// The pointer targets of the live canvases, in drawing order (last is on top).
    std::vector<Target> CollectTargets() const;
    /// Lays out and batches every canvas into the draw list.
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const { return list_; }
    const Stats& stats() const { return stats_; }

    /// The interface fonts: Comfortaa (regular or bold), DejaVu as fallback.
    Font* font(bool bold);
    UIAtlas& atlas() { return *atlas_; }

    /// Renders a few more of the printable glyphs of both fonts, for at most `budgetMs`
    /// (at least one glyph); true once all are made. Called by Render every frame.
    bool WarmGlyphs(double budgetMs);

    /// Renders the printable glyphs of both fonts and writes them to `path` (at build time).
    bool SaveGlyphs(const std::string& path, std::string* error);
    /// Takes the glyphs of a file SaveGlyphs wrote, so none is rendered while the game runs;
    /// false with a reason (the glyphs are then made a few a frame, as without a file).
    bool LoadGlyphs(const std::string& path, std::string* error);

    /// Leaves out what opaque interface parts hide (on by default; off to compare).
    void SetCullHidden(bool on) { cullHidden_ = on; }

    /// Switches the drawing off and on (layout and input still run).
    void SetRenderEnabled(bool on) { renderEnabled_ = on; }

    void BeginFrame() override;
    void Render() override;
    int Order() const override { return kOrder; }

private:
    std::vector<Canvas*> canvases_;
    std::unique_ptr<UIAtlas> atlas_;
    std::shared_ptr<Font> fonts_[2];
    bool fontTried_[2] = {false, false};
    std::unique_ptr<UIRenderer> renderer_;
    UIDrawList list_;
    Stats stats_;
    bool renderEnabled_ = true;
    bool cullHidden_ = true;
    int warmNext_ = 0;
};

}  // namespace engine
