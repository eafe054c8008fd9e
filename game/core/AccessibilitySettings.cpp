#include "game/core/AccessibilitySettings.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/JsonUtility.h"
#include "engine/core/PlayerPrefs.h"

namespace game {

namespace {
struct AccessibilitySlot {
    std::unique_ptr<AccessibilitySettings> record;
};
}  // namespace

AccessibilitySettings& AccessibilitySettings::Instance() {
    auto& slot = engine::Engine::Current().Get<AccessibilitySlot>();
    if (slot.record) return *slot.record;
    slot.record = std::make_unique<AccessibilitySettings>();
    // A damaged text leaves the defaults (the helper logs it); nothing is written until a change.
    if (engine::PlayerPrefs::HasKey(FILE_NAME))
        engine::JsonUtility::FromJsonOverwrite(engine::PlayerPrefs::GetString(FILE_NAME, "{}"), *slot.record);
    return *slot.record;
}

void AccessibilitySettings::Save() {
    engine::PlayerPrefs::SetString(FILE_NAME, engine::JsonUtility::ToJson(*this));
    engine::PlayerPrefs::Save();
}

}  // namespace game
