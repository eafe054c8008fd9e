#pragma once
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "game/tools/ScriptParser.h"

namespace game {

/// Plays a script of input and waits, one JSON object per line, so a run can be driven from
/// outside like a player would. A step that cannot run stops the run with an error.
class ScriptDriver : public engine::Component, public engine::FrameHooks {
public:
    using Step = ScriptParser::Step;

    /// "Root/Child/Leaf": the first root-level object of that name in the loaded scenes, then
    /// the path below it; null when there is none.
    static engine::GameObject* FindByPath(const std::string& path);

    ~ScriptDriver() override;
    /// Reads a script; false with a message naming the line when it is not one.
    bool Load(const std::string& path, std::string* error);
    /// Told about every raise of a hub channel.
    void OnEvent(const std::string& channel);
    /// 0 while all went well; 1 after a failed step.
    int exitCode() const { return exitCode_; }
    bool finished() const { return next_ >= steps_.size(); }

    void Awake() override;
    void OnDestroy() override;
    /// Steps run first thing in a frame, before anything reads input.
    void BeginFrame() override;

private:
    /// Runs the current step; true when it is done and the next may start.
    bool Run(const Step& step);
    /// A step's first frame: its real-time deadline and what its wait waits for.
    void StartStep(const std::string& name, const nlohmann::json& command, const nlohmann::json& arg);
    bool TimedOut() const;
    void Fail(const Step& step, const std::string& why);
    // One per command: true when the step is done, false while it waits or after a failure.
    bool RunWaitFrames(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunWaitSeconds(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunKey(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunMouse(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunTouch(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunClick(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunDrag(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunWaitEvent(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunWaitPanel(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunWaitLog(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunScreenshot(const Step& step, const std::string& name, const nlohmann::json& arg);
    bool RunQuit(const Step& step, const std::string& name, const nlohmann::json& arg);
    engine::Routine CaptureCo(std::string path, int line);

    std::string path_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool stepStarted_ = false;
    int waitUntilFrame_ = 0;
    float waitUntilTime_ = 0;
    float deadline_ = 0;
    std::size_t logMark_ = 0;
    std::map<std::string, int> raised_;
    std::string pendingKeyUp_;
    bool pendingMouseUp_ = false;
    bool dragging_ = false;
    glm::vec2 dragFrom_{0.0f}, dragTo_{0.0f};
    float dragStart_ = 0, dragSeconds_ = 0;
    int exitCode_ = 0;
};

}  // namespace game
