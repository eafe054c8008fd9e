/*
 * Plays the chosen effect whenever the button on the same object is clicked.
 */
#include "game/ui/ButtonSound.h"

#include "engine/ui/Button.h"

namespace game {

void ButtonSound::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &ButtonSound::OnClick);
}

void ButtonSound::OnClick() {
    Sfx::Play(sfxID);
}

}  // namespace game
