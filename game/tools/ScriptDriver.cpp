/*
 * Plays a list of scripted steps against the running game by injecting input and waiting for
 * results. The engine calls BeginFrame ahead of each frame; it runs steps in order through Run
 * until one is not done yet, and asks that one again in the next frame. StartStep runs once per
 * step and notes the deadline and the marks the waits compare with, while OnEvent counts the
 * channels raised in the meantime. Load must fill the steps first. The first failure goes through
 * Fail, which sets the exit code, drops the rest of the script and quits the engine.
 */
#include "game/tools/ScriptDriver.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/tools/ScriptParser.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

// `ok` carries the verdict, as Canceled is also what an unknown name returns. A script cannot ask
// for a cancelled touch: that name is not accepted.
engine::TouchPhase PhaseOf(const std::string& name, bool& ok) {
    ok = true;
    if (name == "began") return engine::TouchPhase::Began;
    if (name == "moved") return engine::TouchPhase::Moved;
    if (name == "stationary") return engine::TouchPhase::Stationary;
    if (name == "ended") return engine::TouchPhase::Ended;
    ok = false;
    return engine::TouchPhase::Canceled;
}

// Takes exactly two numbers, such as [120, 45.5]; otherwise `out` is left as it was.
bool ReadPoint(const nlohmann::json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

// The engine holds a plain pointer to this object, so the hook must be gone before the object is.
// Unlike OnDestroy, this asks whether there still is an engine, which may have ended earlier.
ScriptDriver::~ScriptDriver() {
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveHooks(this);
}

void ScriptDriver::Awake() {
    engine::Engine::Current().AddHooks(this);
}

void ScriptDriver::OnDestroy() {
    engine::Engine::Current().RemoveHooks(this);
}

bool ScriptDriver::Load(const std::string& path, std::string* error) {
    // Kept for the messages of Fail, which name the script and the line of the step.
    path_ = path;
    return ScriptParser::Load(path, steps_, error);
}

void ScriptDriver::OnEvent(const std::string& channel) {
    ++raised_[channel];
}

// Moving next_ to the end keeps further steps from running while the engine shuts down. Runners
// write `return Fail(...), false`, so that BeginFrame leaves its loop at once.
void ScriptDriver::Fail(const Step& step, const std::string& why) {
    const std::string text = path_ + ":" + std::to_string(step.line) + ": " + why;
    engine::Log::Error("Script failed at {0}", text);
    std::fprintf(stderr, "confetto: script failed at %s\n", text.c_str());
    exitCode_ = 1;
    next_ = steps_.size();
    engine::Engine::Current().Quit();
}

void ScriptDriver::BeginFrame() {
    // Releases that follow a press by one frame.
    if (!pendingKeyUp_.empty()) {
        engine::Input::InjectKey(pendingKeyUp_, false);
        pendingKeyUp_.clear();
    }
    if (pendingMouseUp_) {
        engine::Input::InjectMouseButton(0, false);
        pendingMouseUp_ = false;
    }
    // Steps that finish at once share a frame: key_down, mouse_down and then wait_frames 3 all
    // start in the same one, and only the wait ends the loop. Clearing stepStarted_ makes the next
    // step get its own deadline.
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_];
        if (!Run(step)) return;
        ++next_;
        stepStarted_ = false;
    }
}

// True means the step is done, false that it wants another call next frame. A runner can therefore
// be called many times for one step and must keep its progress in members. A new command needs an
// entry in this table.
bool ScriptDriver::Run(const Step& step) {
    using Runner = bool (ScriptDriver::*)(const Step&, const std::string&, const nlohmann::json&);
    static const std::map<std::string, Runner> kRunners = {{"wait_frames", &ScriptDriver::RunWaitFrames},
                                                           {"wait_seconds", &ScriptDriver::RunWaitSeconds},
                                                           {"key_down", &ScriptDriver::RunKey},
                                                           {"key_up", &ScriptDriver::RunKey},
                                                           {"key", &ScriptDriver::RunKey},
                                                           {"mouse_down", &ScriptDriver::RunMouse},
                                                           {"mouse_up", &ScriptDriver::RunMouse},
                                                           {"touch", &ScriptDriver::RunTouch},
                                                           {"click", &ScriptDriver::RunClick},
                                                           {"drag", &ScriptDriver::RunDrag},
                                                           {"wait_event", &ScriptDriver::RunWaitEvent},
                                                           {"wait_panel", &ScriptDriver::RunWaitPanel},
                                                           {"wait_log", &ScriptDriver::RunWaitLog},
                                                           {"screenshot", &ScriptDriver::RunScreenshot},
                                                           {"quit", &ScriptDriver::RunQuit}};
    const std::string name = ScriptParser::CommandOf(step.command);
    // The command is constant, so this lookup adds nothing: CommandOf must return a key the object
    // has.
    const nlohmann::json& arg = step.command[name];
    if (!stepStarted_) StartStep(name, step.command, arg);
    const auto runner = kRunners.find(name);
    if (runner == kRunners.end()) return Fail(step, "unknown command " + name), false;
    return (this->*runner->second)(step, name, arg);
}

void ScriptDriver::StartStep(const std::string& name, const nlohmann::json& c, const nlohmann::json& arg) {
    stepStarted_ = true;
    // Every step has a deadline in real time; a wait's own length counts towards it.
    float timeout = c.contains("timeout") && c["timeout"].is_number() ? c["timeout"].get<float>() : 30.0f;
    // Without a timeout of its own, wait_seconds 45 gets 30 + 45 = 75 seconds, and wait_frames 600
    // gets 30 + 600 / 60 = 40. A timeout given in the script is taken as it stands.
    if (!c.contains("timeout") && name == "wait_seconds" && arg.is_number()) timeout += arg.get<float>();
    if (!c.contains("timeout") && name == "wait_frames" && arg.is_number_integer())
        timeout += arg.get<float>() / 60.0f;
    deadline_ = engine::Time::unscaledTime() + timeout;
    // Lines logged before the step do not count: with 3 matches now, wait_log needs a fourth.
    logMark_ = engine::Log::CountContaining(arg.is_string() ? arg.get<std::string>() : std::string("\x01"));
    // Counted from the frame the step starts in: 5 frames from frame 100 end at frame 105, and 0
    // is done at once.
    if (name == "wait_frames")
        waitUntilFrame_ = engine::Time::frameCount() + (arg.is_number_integer() ? arg.get<int>() : 0);
    if (name == "wait_seconds")
        waitUntilTime_ = engine::Time::time() + (arg.is_number() ? arg.get<float>() : 0);
    // Forgets what was raised before the wait began, so an old event cannot satisfy it. A click
    // and the wait after it start in the same BeginFrame, so an event raised later in that frame
    // is still seen.
    if (name == "wait_event") raised_.erase(arg.is_string() ? arg.get<std::string>() : "");
}

bool ScriptDriver::TimedOut() const {
    return engine::Time::unscaledTime() > deadline_;
}

bool ScriptDriver::RunWaitFrames(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_number_integer()) return Fail(step, "wait_frames needs a whole number"), false;
    // The goal is tested before the deadline, here and in the other waits, so a step that gets
    // there in a late frame still passes.
    if (engine::Time::frameCount() >= waitUntilFrame_) return true;
    if (TimedOut()) return Fail(step, "timed out waiting for the frames"), false;
    return false;
}

bool ScriptDriver::RunWaitSeconds(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_number()) return Fail(step, "wait_seconds needs a number"), false;
    if (engine::Time::time() >= waitUntilTime_) return true;
    // Game time stands still while a pausing panel is up: the deadline is in real time.
    if (TimedOut()) return Fail(step, "timed out waiting for the seconds"), false;
    return false;
}

bool ScriptDriver::RunKey(const Step& step, const std::string& name, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, name + " needs a key name"), false;
    // Both key and key_down press. For key the release is left to the next BeginFrame, so the game
    // sees the key held for a frame.
    engine::Input::InjectKey(arg.get<std::string>(), name != "key_up");
    if (name == "key") pendingKeyUp_ = arg.get<std::string>();
    return true;
}

bool ScriptDriver::RunMouse(const Step& step, const std::string& name, const nlohmann::json& arg) {
    glm::vec2 p;
    if (!ReadPoint(arg, p)) return Fail(step, name + " needs [x, y]"), false;
    // The position goes in first, so that the button changes at the new point and not at the old
    // one.
    engine::Input::InjectMousePosition(p);
    engine::Input::InjectMouseButton(0, name == "mouse_down");
    return true;
}

bool ScriptDriver::RunTouch(const Step& step, const std::string&, const nlohmann::json& arg) {
    glm::vec2 p;
    // The order of the tests matters: each value is read only after its presence and type are
    // known.
    bool ok = arg.is_object() && arg.contains("id") && arg["id"].is_number_integer() &&
              arg.contains("phase") && arg["phase"].is_string() && arg.contains("pos") &&
              ReadPoint(arg["pos"], p);
    // PhaseOf can clear `ok` for an unknown phase name, so the check has to come after this call.
    const engine::TouchPhase phase =
        ok ? PhaseOf(arg["phase"].get<std::string>(), ok) : engine::TouchPhase::Canceled;
    if (!ok)
        return Fail(step, "touch needs {\"id\", \"phase\" (began|moved|stationary|ended), \"pos\"}"), false;
    engine::Input::InjectTouch(arg["id"].get<int>(), phase, p);
    return true;
}

// Refuses what a player could not click: an object that is missing, inactive, fully transparent or
// not interactable fails the script at once, without waiting for it to appear. Put a wait_panel or
// wait_event before a click on something that opens later.
bool ScriptDriver::RunClick(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, "click needs an object path"), false;
    const std::string path = arg.get<std::string>();
    engine::GameObject* go = FindByPath(path);
    if (!go) return Fail(step, "no object " + path), false;
    if (!go->activeInHierarchy() || engine::CanvasGroup::EffectiveAlpha(go) <= 0.0f)
        return Fail(step, path + " is not visible"), false;
    // A Selectable is optional; an object without one needs only its canvas groups to allow
    // interaction.
    auto* selectable = go->GetComponent<engine::Selectable>();
    if (!engine::CanvasGroup::IsInteractable(go) || (selectable && !selectable->interactable()))
        return Fail(step, path + " is not interactable"), false;
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rect) return Fail(step, path + " is not an interface object"), false;
    // Opposite corners give the centre: (100, 200) and (300, 260) press at (200, 230).
    const auto corners = rect->GetWorldCorners();
    engine::Input::InjectMousePosition((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    engine::Input::InjectMouseButton(0, true);
    pendingMouseUp_ = true;
    return true;
}

bool ScriptDriver::RunWaitEvent(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, "wait_event needs a channel name"), false;
    if (raised_.count(arg.get<std::string>())) return true;
    if (TimedOut()) return Fail(step, "timed out waiting for " + arg.get<std::string>()), false;
    return false;
}

bool ScriptDriver::RunWaitPanel(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, "wait_panel needs a panel title"), false;
    // A panel that exists but is not active keeps the step waiting, as does a missing manager.
    if (PanelManager::HasInstance())
        if (engine::GameObject* panel = PanelManager::Instance()->findPanel(arg.get<std::string>()))
            if (panel->activeInHierarchy()) return true;
    if (TimedOut()) return Fail(step, "timed out waiting for the panel " + arg.get<std::string>()), false;
    return false;
}

bool ScriptDriver::RunWaitLog(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, "wait_log needs a text"), false;
    // Compares with the count taken when the step started, so only a new line ends the wait.
    if (engine::Log::CountContaining(arg.get<std::string>()) > logMark_) return true;
    if (TimedOut())
        return Fail(step, "timed out waiting for the log line '" + arg.get<std::string>() + "'"), false;
    return false;
}

bool ScriptDriver::RunScreenshot(const Step& step, const std::string&, const nlohmann::json& arg) {
    if (!arg.is_string()) return Fail(step, "screenshot needs a file name"), false;
    if (!engine::Screen::graphicsAvailable()) return Fail(step, "no screenshot without graphics"), false;
    // The step is done before the picture is taken, at the end of the frame. Steps that follow
    // without a wait run first, and their input can already show in it.
    StartCoroutine(CaptureCo(arg.get<std::string>(), step.line));
    return true;
}

bool ScriptDriver::RunQuit(const Step&, const std::string&, const nlohmann::json&) {
    engine::Engine::Current().Quit();
    return true;
}

// A press at `from`, a straight move to `to` over `seconds` of game time, a release one frame
// later. `from` may name an object: its centre on screen.
bool ScriptDriver::RunDrag(const Step& step, const std::string&, const nlohmann::json& arg) {
    // The first call reads the arguments and presses; later calls only move. dragging_ tells the
    // two apart.
    if (!dragging_) {
        const char* usage = "drag needs {\"from\": [x, y] or an object path, \"to\": [x, y], \"seconds\": s}";
        if (!arg.is_object() || !arg.contains("from") || !arg.contains("to") ||
            !ReadPoint(arg["to"], dragTo_))
            return Fail(step, usage), false;
        dragSeconds_ =
            arg.contains("seconds") && arg["seconds"].is_number() ? arg["seconds"].get<float>() : 0.5f;
        // Written as a negation so that a value that is not a number is refused together with
        // negative ones.
        if (!(dragSeconds_ >= 0) || dragSeconds_ > 600) return Fail(step, usage), false;
        const auto& from = arg["from"];
        if (from.is_string()) {
            engine::GameObject* go = FindByPath(from.get<std::string>());
            if (!go) return Fail(step, "no object " + from.get<std::string>()), false;
            // Interface objects use the centre of their rectangle; others are projected through
            // the main camera, once, so the drag does not follow an object that moves.
            if (auto* rect = dynamic_cast<engine::RectTransform*>(go->transform())) {
                const auto corners = rect->GetWorldCorners();
                dragFrom_ = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
            } else if (engine::Camera* camera = engine::Camera::main()) {
                dragFrom_ = glm::vec2(camera->WorldToScreenPoint(go->transform()->position()));
            } else {
                return Fail(step, "no camera to find " + from.get<std::string>() + " on screen"), false;
            }
        } else if (!ReadPoint(from, dragFrom_)) {
            return Fail(step, usage), false;
        }
        // The press has a frame to itself. Even with 0 seconds the pointer presses in one frame,
        // is at the end point in the next and lets go in the third.
        dragging_ = true;
        dragStart_ = engine::Time::time();
        engine::Input::InjectMousePosition(dragFrom_);
        engine::Input::InjectMouseButton(0, true);
        return false;
    }
    // After 0.2 of 0.5 seconds k is 0.4, so a drag from (100, 100) to (200, 300) is at (140, 180).
    // The cap at 1 keeps a long frame from overshooting, and 0 seconds goes straight to the end
    // without dividing.
    const float k =
        dragSeconds_ > 0 ? std::min(1.0f, (engine::Time::time() - dragStart_) / dragSeconds_) : 1.0f;
    engine::Input::InjectMousePosition(dragFrom_ + (dragTo_ - dragFrom_) * k);
    if (k < 1.0f) return false;
    pendingMouseUp_ = true;
    dragging_ = false;
    return true;
}

// Takes the path by value, as the coroutine goes on after the runner and its arguments are gone.
// Fail reads only the line of a step, so one without a command is enough.
engine::Routine ScriptDriver::CaptureCo(std::string path, int line) {
    co_await engine::WaitForEndOfFrame{};
    if (!engine::ScreenCapture::CaptureToFile(path)) Fail({line, {}}, "could not write " + path);
}

// For "Canvas/Panel/Play" it looks for an object named Canvas at any depth of the loaded scenes,
// then follows "Panel/Play" from there. If that path fails, the search goes on, so another Canvas
// gets its turn. Inactive objects are found too; callers check visibility themselves.
engine::GameObject* ScriptDriver::FindByPath(const std::string& path) {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (engine::Scene* s : engine::SceneManager::LoadedScenes())
        for (auto& root : s->roots()) {
            std::vector<engine::GameObject*> stack{root.get()};
            while (!stack.empty()) {
                engine::GameObject* g = stack.back();
                stack.pop_back();
                if (g->name() == head) {
                    if (slash == std::string::npos) return g;
                    if (engine::Transform* t = g->transform()->Find(path.substr(slash + 1)))
                        return t->gameObject();
                }
                // The last child pushed is looked at first, so of two siblings with the same name
                // the later one wins.
                for (auto& c : g->children()) stack.push_back(c.get());
            }
        }
    return nullptr;
}

}  // namespace game
