#include "game/core/Settings.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/JsonUtility.h"
#include "engine/core/PlayerPrefs.h"

namespace game {

namespace {
struct SettingsSlot {
    std::unique_ptr<Settings> record;
};
}  // namespace

Settings& Settings::Instance() {
    auto& slot = engine::Engine::Current().Get<SettingsSlot>();
    if (slot.record) return *slot.record;
    slot.record = std::make_unique<Settings>();
    Settings& s = *slot.record;
    if (engine::PlayerPrefs::HasKey(FILE_NAME)) {
        // A text that is not a record leaves the defaults (logged by the helper); the stored
        // text stays as it is until the next save.
        engine::JsonUtility::FromJsonOverwrite(engine::PlayerPrefs::GetString(FILE_NAME, "{}"), s);
        if (s.enabledSkins.empty()) s.enabledSkins = DEFAULT_SKIN_LINE;
    } else {
        engine::PlayerPrefs::SetString(FILE_NAME, engine::JsonUtility::ToJson(s));
    }
    return s;
}

void Settings::Save() {
    engine::PlayerPrefs::SetString(FILE_NAME, engine::JsonUtility::ToJson(*this));
    engine::PlayerPrefs::Save();
}

}  // namespace game
