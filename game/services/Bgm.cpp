#include "game/services/Bgm.h"

namespace game {

void Bgm::Play(const std::string& clip) {
    if (Bgm* bgm = Instance()) bgm->current_ = clip;
}

void Bgm::Stop() {
    if (HasInstance()) Instance()->current_.clear();
}

}  // namespace game
