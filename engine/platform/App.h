#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Screen.h"

namespace engine {

class Engine;
class GraphicsContext;

/// How the app shell runs.
struct AppConfig {
    /// Real GL without a display (SDL's offscreen driver).
    bool headless = false;
    /// No GL at all.
    bool noRender = false;
    /// Quit after this many frames; -1 runs until quit.
    int frames = -1;
    int width = 540;
    int height = 960;
    std::string title = "Confetto";
    /// Multisamples of the 3D cameras: 0 (off), 2 or 4; -1 chooses 4 on a GPU and 0 on a
    /// software rasteriser, which shades every sample on the CPU.
    int msaa = -1;
    /// The renderer's cached still layer (see RenderSystem::SetStillLayer).
    bool stillLayer = true;
    /// Simulated unsafe border (a notch), in pixels from each edge: left, bottom, right, top.
    std::optional<Rect> safeAreaInsets;
};

/// The SDL shell: window or offscreen surface, events into input, the frame loop, and saving
/// the store when the app goes to the background.
class App {
public:
    /// Exit code of a run whose progress could not all be stored.
    static constexpr int kExitUnsaved = 4;

    explicit App(AppConfig config);
    ~App();
    /// Opens the window or offscreen surface; false with a one-line reason.
    bool Init(std::string* error);
    /// Runs frames until quit or the frame budget is spent; `afterFrame` runs after each frame
    /// is drawn, before it is shown (the place for screen captures). Returns 0, or
    /// kExitUnsaved when changes to the store could not be saved.
    int Run(Engine& engine, const std::function<void(int frame)>& afterFrame = {});
    GraphicsContext* graphics() const { return graphics_.get(); }

private:
    void PumpEvents(Engine& engine);
    void ApplySafeArea();
    AppConfig config_;
    std::unique_ptr<GraphicsContext> graphics_;
    bool eventsStarted_ = false;
};

}  // namespace engine
