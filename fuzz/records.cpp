// The JSON record reader on any text: it parses, or logs and keeps the defaults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/JsonUtility.h"
#include "game/core/Settings.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Levels.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static, so one engine outlives this call and serves every input.
    static engine::Engine engine;  // quiet, in-memory store
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input has no ending zero, so the view must carry its length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto records = engine::JsonUtility::FromJson<game::Levels::LevelsRecords>(text);
    (void)engine::JsonUtility::ToJson(records);
    // Unlike the other two records, this one is overwritten in place and written back only if the
    // read succeeds.
    game::ItemsManager::Unlockables unlockables;
    if (engine::JsonUtility::FromJsonOverwrite(text, unlockables))
        (void)engine::JsonUtility::ToJson(unlockables);
    auto settings = engine::JsonUtility::FromJson<game::Settings>(text);
    (void)engine::JsonUtility::ToJson(settings);
    // Bad input logs messages, which would pile up over many runs in one process.
    engine::Log::Clear();
    return 0;
}
