/*
 * Connects the engine to the platform through SDL: it sets up screen and graphics, turns system
 * events into engine input and drives the frame loop. Init has to come before Run and picks one of
 * three ways: a window, an offscreen context, or no rendering at all, which also leaves events
 * off. The size in Screen::state is shared by the safe area and the touch positions, so a resize
 * updates it before anything is derived from it.
 */
#include "engine/platform/App.h"

#include <SDL.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/SdlFiles.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    // Gives names such as "left shift" or "a"; a key SDL has no name for yields an empty string.
    // The unsigned char matters, as tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// SDL numbers the middle button before the right one, here it is the other way round. Other
// buttons give -1, which the caller drops.
int MouseButton(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Every component of the loaded scenes hears that the app left or came back.
void BroadcastPause(bool paused) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->roots())
            for (Component* c : root->GetComponentsInChildren<Component>(true))
                if (c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

}  // namespace

App::App(AppConfig config) : config_(std::move(config)) {
    SdlFiles::Install();  // assets come through SDL: on Android they live inside the package
#ifdef __GLIBC__
    // The GL driver frees and refaults large buffers every frame; keeping freed memory in the
    // process instead of trimming it back to the system saves that work.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // Blocks below 32 MiB come from the heap, where the trim threshold applies; larger ones are
    // still mapped singly and go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // the largest glibc takes
#endif
}

App::~App() {
    // The graphics context goes first, while SDL's events are still up.
    graphics_.reset();
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool App::Init(std::string* error) {
    auto& screen = Screen::state();
    screen.width = config_.width;
    screen.height = config_.height;
    // Leaves eventsStarted_ false and graphics_ empty, so PumpEvents returns at once and Run swaps
    // nothing.
    if (config_.noRender) {
        ApplySafeArea();
        return true;
    }
    if (!config_.headless) {
        const char* x = std::getenv("DISPLAY");
        const char* wl = std::getenv("WAYLAND_DISPLAY");
        // A variable that is set but empty counts as missing; either display system is enough.
        if ((!x || !*x) && (!wl || !*wl)) {
            if (error) *error = "no display found (DISPLAY is not set): run with --headless or --no-render";
            return false;
        }
    }
    // Failure is not fatal: the app then runs without events.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) eventsStarted_ = true;
    std::string why;
    graphics_ = GraphicsContext::Create(
        config_.headless ? GraphicsContext::Mode::Offscreen : GraphicsContext::Mode::Window, config_.width,
        config_.height, config_.title, &why);
    if (!graphics_) {
        if (error) *error = why;
        return false;
    }
    // Zero is a valid choice and turns multisampling off. A negative setting picks 0 for a
    // software renderer and 4 otherwise.
    const int samples = config_.msaa >= 0 ? config_.msaa : (graphics_->softwareRenderer() ? 0 : 4);
    RenderSystem::Get().SetMsaaSamples(samples);
    RenderSystem::Get().SetStillLayer(config_.stillLayer);
    Log::Info("Multisampling {0}x on {1}{2}", samples, graphics_->renderer(),
              config_.msaa >= 0 ? "" : " (chosen for this renderer)");
    RenderSystem::Get().WarmUp();
    ApplySafeArea();
    // Only a player at a desktop or phone gets a browser opened for them.
    Application::SetSystemUrlsEnabled(!config_.headless);
    return true;
}

// Has to run again after each change of the screen size. The insets use the rectangle's width and
// height as right and top: on 1080 by 1920, insets of 0, 60, 0, 100 leave an area at (0, 60) of
// 1080 by 1760.
void App::ApplySafeArea() {
    auto& s = Screen::state();
    s.safeArea = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    if (config_.safeAreaInsets) {
        const Rect& in = *config_.safeAreaInsets;  // left, bottom, right, top
        s.safeArea = {in.x, in.y, s.width - in.x - in.width, s.height - in.y - in.height};
    }
}

void App::PumpEvents(Engine& engine) {
    if (!eventsStarted_) return;
    // SDL counts y from the top, the engine's input from the bottom: at a height of 720, a y of 20
    // becomes 700.
    const int height = Screen::height();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            // Either event runs this block, so components can hear OnApplicationPause(true) twice
            // before one false.
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // Android sends these from another thread in the real app; here they are in order.
                PlayerPrefs::OnBackground();
                Input::Reset();
                if (auto* audio = engine.Find<AudioSystem>()) audio->SetPaused(true);
                BroadcastPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (auto* audio = engine.Find<AudioSystem>()) audio->SetPaused(false);
                BroadcastPause(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && graphics_) {
                    // The size is the context's own, not the one in the event.
                    Screen::state().width = graphics_->width();
                    Screen::state().height = graphics_->height();
                    ApplySafeArea();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    Input::Reset();  // a release can be lost while we are away
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat) Input::InjectKey(KeyName(e.key.keysym.sym), true);
                break;
            case SDL_KEYUP:
                Input::InjectKey(KeyName(e.key.keysym.sym), false);
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse movement; those are dropped, or a finger would
                // count twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMousePosition(
                        {static_cast<float>(e.motion.x), static_cast<float>(height - e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
                // The position goes in before the button, so that a click lands where it was made
                // even without a movement event.
                Input::InjectMousePosition(
                    {static_cast<float>(e.button.x), static_cast<float>(height - e.button.y)});
                if (int b = MouseButton(e.button.button); b >= 0)
                    Input::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window: (0.25, 0.25) on 1000 by 800
                // becomes (250, 600).
                const glm::vec2 pos{e.tfinger.x * Screen::width(), (1.0f - e.tfinger.y) * height};
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                Input::InjectTouch(static_cast<int>(e.tfinger.fingerId), phase, pos);
                break;
            }
            default:
                break;
        }
    }
}

int App::Run(Engine& engine, const std::function<void(int frame)>& afterFrame) {
    // A negative frame count runs until something asks to quit; 0 runs no frame but still stores
    // the preferences.
    for (int frame = 0; config_.frames < 0 || frame < config_.frames; ++frame) {
        PumpEvents(engine);
        if (engine.quitRequested()) break;
        engine.Step();
        // Called before the swap, after which the content of the back buffer is undefined. A quit
        // asked for during the step still lets this frame finish.
        if (afterFrame) afterFrame(frame);
        if (graphics_) graphics_->SwapBuffers();
        if (engine.quitRequested()) break;
    }
    // Progress that could not be stored is a failed run, whatever else went well.
    return PlayerPrefs::Flush() ? 0 : kExitUnsaved;
}

}  // namespace engine
