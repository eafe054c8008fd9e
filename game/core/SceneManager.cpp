/*
 * Changes scenes behind a full-screen overlay. LoadScene logs the request with its caller chain,
 * refuses it if a load is running, and otherwise starts one coroutine that fades in, waits for the
 * engine's load and fades out. The coroutine's handle sits in a slot of the current engine rather
 * than in the object, and doubles as the busy flag.
 */
#include "game/core/SceneManager.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <string>

#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

namespace {
struct LoadGuard {
    engine::Coroutine running;
};

// The caller chain as one line of demangled function names, for the load log lines.
std::string CallStackText() {
    void* frames[16];
    const int n = backtrace(frames, 16);
    char** symbols = backtrace_symbols(frames, n);
    std::string out;
    // Frames 0 and 1 are this helper and its caller LoadScene, so the chain starts at whoever
    // asked for the load.
    for (int i = 2; i < n && symbols; ++i) {
        std::string s = symbols[i];
        const auto open = s.find('('), plus = s.find('+', open);
        // The name is expected between "(" and "+", as in "app(_ZN4game3FooEv+0x1c)", which ends
        // up as "game::Foo". Frames without a name there are left out.
        if (open == std::string::npos || plus == std::string::npos || plus == open + 1) continue;
        std::string mangled = s.substr(open + 1, plus - open - 1);
        int status = 0;
        char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
        std::string shown = status == 0 && name ? name : mangled;
        std::free(name);
        if (!out.empty()) out += " < ";
        out += shown.substr(0, shown.find('('));
    }
    // backtrace_symbols returns one allocated block, so the single strings must not be freed.
    std::free(symbols);
    return out;
}
}  // namespace

engine::Coroutine& SceneManager::_LoadSceneAsyncCo() {
    return engine::Engine::Current().Get<LoadGuard>().running;
}

bool SceneManager::Loading() {
    return _LoadSceneAsyncCo().running();
}

void SceneManager::LoadScene(int levelIndex) {
    const std::string stack = CallStackText();
    engine::Log::Info("Loading Scene With Index {0} [{1}]...", levelIndex, stack);
    // The guard is cleared at the end of the routine; a routine that was stopped half way
    // (its object destroyed) must not block every later load.
    if (Loading()) {
        engine::Log::Info("Canceling lconsecutive scene launches {0} [{1}]...", levelIndex, stack);
        return;
    }
    _LoadSceneAsyncCo() = StartCoroutine(LoadSceneAsyncCo(levelIndex));
}

// Start it through LoadScene: the busy check is there, not here. The steps after the load run once
// the scene has changed, so this object has to survive the change.
engine::Routine SceneManager::LoadSceneAsyncCo(int levelIndex) {
    if (canvasGroup) {
        canvasGroup->SetBlocksRaycasts(true);
        canvasGroup->SetInteractable(true);
    }
    co_await fadeOverlay(0, 1, duration);
    auto op = engine::SceneManager::LoadSceneAsync(levelIndex);
    while (op && !op->isDone) co_await engine::NextFrame{};
    co_await fadeOverlay(1, 0, duration);
    if (canvasGroup) {
        canvasGroup->SetBlocksRaycasts(false);
        canvasGroup->SetInteractable(false);
    }
    if (loadingObject) loadingObject->SetActive(false);
    // Cleared only after the fade out, so requests made while the new scene is being revealed are
    // refused too.
    _LoadSceneAsyncCo() = {};
}

// Moves alpha linearly, one step per frame: fading 0 to 1 over 0.5 s, alpha is 0.5 at 0.25 s. The
// last line sets the exact end value, which also covers a `t` of 0, where the loop never runs.
engine::Routine SceneManager::fadeOverlay(float from, float to, float t) {
    float f = 0;
    while (f < t) {
        if (canvasGroup) canvasGroup->SetAlpha(engine::Mathf::Lerp(from, to, engine::Mathf::Clamp01(f / t)));
        co_await engine::NextFrame{};
        f += engine::Time::deltaTime();
    }
    if (canvasGroup) canvasGroup->SetAlpha(to);
}

}  // namespace game
