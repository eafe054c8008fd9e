/*
 * Copies the stored switches into the running services: sound and music as mixer attenuation,
 * vibration as a flag on the sound effects. It only reads the settings, so a changed switch takes
 * effect at the next Apply.
 */
#include "game/core/SettingsLoader.h"

#include "engine/audio/AudioMixer.h"
#include "game/core/Settings.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"

namespace game {

void SettingsLoader::Apply() {
    const Settings& settings = Settings::Instance();
    Sfx* sfx = Sfx::Instance();
    // A missing service, mixer group or mixer skips just its own switch.
    if (sfx && sfx->audioMixerGroup && sfx->audioMixerGroup->audioMixer())
        sfx->audioMixerGroup->audioMixer()->SetFloat("SfxAttenuation", settings.audio ? kOnDb : kOffDb);
    Bgm* bgm = Bgm::Instance();
    if (bgm && bgm->audioMixerGroup && bgm->audioMixerGroup->audioMixer())
        bgm->audioMixerGroup->audioMixer()->SetFloat("MusicAttenuation", settings.music ? kOnDb : kOffDb);
    if (sfx) sfx->vibrationEnabled = settings.vibration;
}

void SettingsLoader::Start() {
    Apply();
}

}  // namespace game
