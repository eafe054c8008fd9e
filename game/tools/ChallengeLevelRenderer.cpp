/*
 * Walks through the challenge puzzles in one coroutine: for a puzzle with a single jar it has the
 * OnTheFlyLevelRenderer build the finished jar, photographs it with a shared JarCapture, saves the
 * PNG and removes the jar before the next. The work is spread over frames so that only one jar
 * stands in view at a time. The engine is told to quit after the loop, even when the builder or
 * the content is absent and no picture was made.
 */
#include "game/tools/ChallengeLevelRenderer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"
#include "game/content/ContentLibrary.h"
#include "game/levels/LevelSet.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/modes/ChallengePuzzle.h"
#include "game/tools/JarCapture.h"
#include "game/tools/OnTheFlyLevelRenderer.h"
#include "game/tools/ReferencePictures.h"

namespace game {

ChallengeLevelRenderer::ChallengeLevelRenderer() = default;
ChallengeLevelRenderer::~ChallengeLevelRenderer() = default;

void ChallengeLevelRenderer::Start() {
    StartCoroutine(ProcessLevels());
}

engine::Routine ChallengeLevelRenderer::ProcessLevels() {
    co_await engine::NextFrame{};
    auto* builder = OnTheFlyLevelRenderer::Instance();
    const ContentLibrary* content = ContentLibrary::Loaded();
    const auto& puzzles = ChallengeLibrary::Get().puzzles();
    if (!_capture) _capture = std::make_unique<JarCapture>(std::max(16, engine::Screen::width()), bgColor);
    for (int index = 0; builder && content && index < static_cast<int>(puzzles.size()); ++index) {
        const ChallengePuzzle& puzzle = puzzles[static_cast<std::size_t>(index)];
        engine::Log::Info("Started Level {0}", index);
        if (puzzle.jars.size() != 1) continue;  // a sorting puzzle has no single picture
        const auto& kinds = content->levelSet().candies;
        // Lists the candies for a jar that holds `total`, entity after entity. Each share is
        // rounded by itself, so the list need not add up to the total: three shares of one third
        // of 100 give 33 each, 99 in all. Entities whose candy index lies outside the level set
        // are left out.
        auto order = [&puzzle, &kinds](int total) {
            std::vector<const engine::Template*> out;
            for (const auto& e : puzzle.entities) {
                if (e.candy < 0 || e.candy >= static_cast<int>(kinds.size())) continue;
                const int n = engine::Mathf::RoundToInt(e.count * static_cast<float>(total));
                for (int i = 0; i < n; ++i) out.push_back(kinds[static_cast<std::size_t>(e.candy)]);
            }
            return out;
        };
        engine::GameObject* jar = builder->BuildFinishedJar(puzzle.jars.front().model, order, -1, -1,
                                                            builder->jarSpawnersTrs.get());
        if (!jar) continue;
        co_await engine::NextFrame{};
        auto picture = _capture->Capture({jar});
        const std::string path =
            ReferencePictures::FileFor(outputDir, ReferencePictures::ChallengeResource(index));
        // With an error code, a folder that cannot be made does not throw; the trouble shows up as
        // a failed save, which is logged, and the loop goes on.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!picture || !picture->SavePNG(path, false))
            engine::Log::Error("Could not write the picture {0}", path);
        builder->ReleaseCandies();
        engine::Destroy(jar);
        // Gives the destroyed jar a frame to leave the scene, since JarCapture draws whatever is
        // in view and the next picture would show both.
        co_await engine::NextFrame{};
    }
    engine::Engine::Current().Quit();
}

}  // namespace game
