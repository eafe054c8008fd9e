#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class FrameLoop;

/// Hooks a subsystem (physics, renderer, input...) plugs into the frame loop.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    /// Before anything else in a frame (poll input).
    virtual void BeginFrame() {}
    /// One physics step of `dt` seconds, after the FixedUpdate calls.
    virtual void FixedStep(float /*dt*/) {}
    /// After LateUpdate: draw the frame.
    virtual void Render() {}
    /// After end-of-frame routines and destruction.
    virtual void EndFrame() {}
    /// Order among hooks of the same phase; lower first.
    virtual int Order() const { return 0; }
};

struct EngineOptions {
    /// Each frame advances exactly 1/60 s of game time (headless default).
    bool fixedStep = true;
    std::uint32_t seed = 0;
    /// Folder of the preference store; empty keeps the store in memory.
    std::string dataDir;
    /// Open the store without ever changing its files (read commands of the tools).
    bool prefsReadOnly = false;
    /// How long a save waits for another writer (ms); a save that cannot commit is retried.
    int prefsCommitWaitMs = 2;
    /// Optional log file besides the in-memory sink and stderr.
    std::string logFile;
    /// Log to stderr too (the binaries do; tests keep quiet).
    bool logToConsole = false;
};

/// Process-wide state of one run: every static of the game lives in a service held here,
/// so making a new Engine starts from a clean slate.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine; asserts that one exists.
    static Engine& Current() {
        assert(current_ && "No engine: make an engine::Engine first (tests: use the EngineTest fixture)");
        return *current_;
    }
    static bool Exists() { return current_ != nullptr; }

    const EngineOptions& options() const { return options_; }

    /// The service of type T, made on first use and destroyed with the engine (reverse order).
    template <class T>
    T& Get() {
        auto it = services_.find(typeid(T));
        if (it != services_.end()) return *static_cast<T*>(it->second);
        auto holder = std::make_unique<Holder<T>>();
        T* raw = &holder->value;
        services_.emplace(typeid(T), raw);
        order_.emplace_back(typeid(T), std::move(holder));
        return *raw;
    }
    /// The service of type T if it was made, else nullptr.
    template <class T>
    T* Find() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Frame hooks are not owned; a service registers itself and removes itself on destruction.
    void AddHooks(FrameHooks* hooks);
    void RemoveHooks(FrameHooks* hooks);
    const std::vector<FrameHooks*>& hooks() const { return hooks_; }

    /// Runs one whole frame.
    void Step();
    /// Runs frames until `seconds` of game time have passed (at least one frame).
    void StepSeconds(float seconds);
    /// Runs `n` frames.
    void StepFrames(int n);

    /// Set by the app shell or a test to end the main loop.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    FrameLoop& loop() { return *loop_; }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value;
    };

    static inline Engine* current_ = nullptr;
    EngineOptions options_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::pair<std::type_index, std::unique_ptr<HolderBase>>> order_;
    std::vector<FrameHooks*> hooks_;
    std::unique_ptr<FrameLoop> loop_;
    bool quitRequested_ = false;
};

}  // namespace engine
