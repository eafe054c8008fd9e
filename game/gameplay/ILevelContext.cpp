#include "game/gameplay/ILevelContext.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
// Held by the engine so each engine starts without a context.
struct LevelContextSlot {
    ILevelContext* context = nullptr;
};
}  // namespace

ILevelContext* ILevelContext::Current() {
    if (!engine::Engine::Exists()) return nullptr;
    return engine::Engine::Current().Get<LevelContextSlot>().context;
}

void ILevelContext::Set(ILevelContext* context) {
    engine::Engine::Current().Get<LevelContextSlot>().context = context;
}

}  // namespace game
