#include "game/services/Sfx.h"

namespace game {

namespace {
struct PlayCounts {
    std::array<int, Sfx::kSfxCount> counts{};
};
PlayCounts& Counts() { return engine::Engine::Current().Get<PlayCounts>(); }
}  // namespace

void Sfx::Play(SfxID id) {
    const int i = static_cast<int>(id);
    if (i >= 0 && i < kSfxCount) ++Counts().counts[i];
}

int Sfx::PlayedCount(SfxID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kSfxCount ? Counts().counts[i] : 0;
}

void Sfx::ResetPlayedCounts() { Counts().counts.fill(0); }

}  // namespace game
