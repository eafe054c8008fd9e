/*
 * Keeps one shared flag in the engine object, which the first Start sets and later ones find set.
 */
#include "game/ui/ShowOnlyFirstTime.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
struct ShownFlag {
    bool value = false;
};
}  // namespace

bool ShowOnlyFirstTime::didShow() {
    return engine::Engine::Current().Get<ShownFlag>().value;
}

void ShowOnlyFirstTime::Start() {
    auto& flag = engine::Engine::Current().Get<ShownFlag>();
    // Read before it is set below, or even the first image would be hidden.
    if (auto* i = image.get()) i->SetEnabled(!flag.value);
    flag.value = true;
}

}  // namespace game
