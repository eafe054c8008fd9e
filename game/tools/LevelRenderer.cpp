/*
 * Makes reference pictures of levels by running the game scene without a player. Install reads the
 * run's settings and adds the tool; from there the level-started event drives it: ProcessLevel
 * pours the candies kind by kind, shows the lid, advances the progress, takes the picture and
 * loads the game scene again, or quits after the last level. The run's state is held by the engine
 * rather than the component, so it carries over from one scene's tool to the next. When challenge
 * pictures are asked for, Install sets up a ChallengeLevelRenderer instead.
 */
#include "game/tools/LevelRenderer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "game/content/JarModels.h"
#include "game/core/Game.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/ButtonsGroup.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/ColorFinalEffect.h"
#include "game/gameplay/JarController.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/JarsManager.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/scenes/SceneIndex.h"
#include "game/tools/ChallengeLevelRenderer.h"
#include "game/tools/JarCapture.h"
#include "game/tools/ReferencePictures.h"

namespace game {

namespace {
// Steady clock time, which the time scale set in ProcessLevel does not touch, so the logged
// duration is in real seconds.
double WallSeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}
}  // namespace

LevelRenderer::Run& LevelRenderer::CurrentRun() {
    return engine::Engine::Current().Get<Run>();
}

void LevelRenderer::Install(Game& game, engine::Camera& mainCamera) {
    Run& run = CurrentRun();
    if (!run.active) return;
    // Challenge pictures are built outside the level flow, so the HUD and the main camera are
    // simply switched off and no LevelRenderer is added.
    if (run.challenges) {
        if (auto* hud = game.hudCanvasGroup.get()) hud->gameObject()->SetActive(false);
        mainCamera.SetEnabled(false);
        auto* challenges =
            engine::GameObject::Create("ChallengeLevelRenderer")->AddComponent<ChallengeLevelRenderer>();
        challenges->outputDir = run.outDir;
        challenges->bgColor = run.background;
        return;
    }
    auto* tool = engine::GameObject::Create("LevelRenderer")->AddComponent<LevelRenderer>();
    tool->cameraWithRenderTarget = &mainCamera;
    tool->jarsManager = game.jarsMgr;
    tool->outputDir = run.outDir;
    tool->startLevelToRender = run.from;
    tool->maxLevelToRender = run.to;
    tool->bgColor = run.background;
    if (auto* hud = game.hudCanvasGroup.get()) tool->objectsToDeactivate.emplace_back(hud->gameObject());
    if (auto* buttons = game.buttonsGroup.get())
        tool->objectsToDeactivate.emplace_back(buttons->gameObject());
    if (auto* panels = engine::GameObject::Find("Panels")) tool->objectsToDeactivate.emplace_back(panels);
    // The ring of jars has to stay active while it pours, so it goes into the list that is hidden
    // just before the picture and not into the one switched off at the start of the level.
    if (auto* ring = game.jarsMgr ? game.jarsMgr->jarsParentTransform.get() : nullptr)
        tool->objectsToHideInPicture.emplace_back(ring->gameObject());
    if (auto* back = game.backgroundParent.get())
        tool->objectsToHideInPicture.emplace_back(back->gameObject());
    if (auto* podium = game.podiumParent.get())
        tool->objectsToHideInPicture.emplace_back(podium->gameObject());
}

LevelRenderer::LevelRenderer() = default;
LevelRenderer::~LevelRenderer() = default;

void LevelRenderer::Awake() {
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.AddListener(this, &LevelRenderer::OnLevelStarted);
    hub->onTutorialStarted.AddListener(this, &LevelRenderer::OnTutorialStarted);
    if (auto* tutorial = tutorialController.get()) tutorial->SetActive(false);
    if (jarsManager)
        if (auto* bottle = jarsManager->jarRef.get()) bottle->timeCandyAlive = timeWaitEnd;
    // The first scene of a run moves the progress to the first level asked for.
    Run& run = CurrentRun();
    if (run.active && !run.started) {
        // Marks the run as started, so that the tool of a later scene keeps the progress reached
        // so far instead of going back to the first level.
        run.started = true;
        if (startLevelToRender >= 0) ContextMenu_RenderFirst10();
    }
}

void LevelRenderer::OnDestroy() {
    // The hub may be gone before this component at shutdown, and then there is nothing to
    // unsubscribe from.
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onLevelStarted.RemoveListener(this, &LevelRenderer::OnLevelStarted);
    hub->onTutorialStarted.RemoveListener(this, &LevelRenderer::OnTutorialStarted);
}

void LevelRenderer::OnTutorialStarted(int) {
    // A tutorial that starts may have been switched on again since Awake, so it is switched off
    // here as well.
    if (auto* tutorial = tutorialController.get()) tutorial->SetActive(false);
}

void LevelRenderer::OnLevelStarted(int levelIndex) {
    engine::Log::Info("Started Level {0}", levelIndex);
    // The limit itself is still rendered and -1 means no limit: with a limit of 9, level 9 goes
    // ahead and level 10 ends the run before anything is poured.
    if (maxLevelToRender != -1 && maxLevelToRender < levelIndex) {
        engine::Engine::Current().Quit();
        return;
    }
    Levels* levels = Levels::Instance();
    if (!levels) return;
    _startedAt = WallSeconds();
    // Nothing is drawn between pictures: the camera that would show the level stays off.
    if (auto* cam = cameraWithRenderTarget.get()) cam->SetEnabled(false);
    StartCoroutine(ProcessLevel(levels->GetLevelByIndex(levelIndex)));
}

// Brings the given jar to the front in two waits: the ring must be at rest before it is told to
// move, and at rest on the right jar before pouring may start. For an index outside the ring both
// this routine and PourCo return at once, so that portion is skipped.
engine::Routine LevelRenderer::TurnToCo(int jarIndex) {
    JarsManager* ring = jarsManager.get();
    if (!ring || jarIndex < 0 || jarIndex >= static_cast<int>(ring->jars.size())) co_return;
    co_await engine::WaitUntil([this] { return !jarsManager || !jarsManager->isMoving; });
    if (ring->selectedJarIndex != jarIndex) ring->MoveToJar(jarIndex);
    co_await engine::WaitUntil([this, jarIndex] {
        return !jarsManager || (!jarsManager->isMoving && jarsManager->selectedJarIndex == jarIndex);
    });
}

// The level is taken by value because the coroutine lives on across many frames, long after the
// statement that started it; a reference could dangle after the first co_await.
engine::Routine LevelRenderer::ProcessLevel(Level level) {
    engine::Time::SetTimeScale(timeScale);
    for (auto& o : objectsToDeactivate)
        if (o) o->SetActive(false);
    for (auto& o : objectsToActivate)
        if (o) o->SetActive(true);
    co_await engine::WaitForSeconds(timeWaitStart);

    JarsManager* ring = jarsManager.get();
    if (!ring) co_return;
    ring->preventAutoStart = true;
    // The level controller must not judge the tool's candies.
    auto* hub = GameEvents::Instance();
    // This drops every listener of the two channels, not just the level controller's, so nothing
    // hears them until something subscribes again.
    hub->onCandyFound.RemoveAllListeners();
    hub->onCandiesChanged.RemoveAllListeners();
    // The total stays 0 without a bottle or a jar definition; the candy counts then come out as 0
    // and the level is pictured with nothing poured.
    int total = 0;
    if (auto* bottle = ring->jarRef.get())
        if (JarDefinition* def = bottle->GetJarDef()) {
            def->ClearColors();
            total = def->candiesTotal;
        }
    if (auto* effect = colorFinalEffect.get()) {
        effect->colorBackground = bgColor;
        effect->colorForeground = bgColor;
        effect->Apply();
    }

    // Ratios split entities into portions and set the pouring order, so one entity can come up in
    // several layers. A level without ratios pours each entity once, in full, in list order.
    if (!level.ratios.empty()) {
        for (int r = 0; r < static_cast<int>(level.ratios.size()); ++r) {
            const auto& entity = level.entities[static_cast<std::size_t>(
                level.ratios[static_cast<std::size_t>(r)].entityIndex)];
            const int j = ring->FindJarIndexByPrefabs(entity.getPrefabs(level));
            co_await TurnToCo(j);
            co_await processEntityWithRatioCo(j, r, level, total);
        }
    } else {
        for (int e = 0; e < static_cast<int>(level.entities.size()); ++e) {
            const int j =
                ring->FindJarIndexByPrefabs(level.entities[static_cast<std::size_t>(e)].getPrefabs(level));
            co_await TurnToCo(j);
            co_await processEntityWithEntityCo(e, j, level, total);
        }
    }

    co_await engine::WaitForSeconds(timeWaitLid);
    if (auto* bottle = ring->jarRef.get()) {
        bottle->ShowLeadModel(level.lead, level.color);
        if (auto* jar = bottle->GetJar())
            if (auto* lid = jar->transform()->Find(JarModels::kLidAnimator))
                lid->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSeconds(timeWaitEnd);

    // Read before AdvanceLevelLinear moves the progress on, because the picture's name and the
    // test for further levels need the level that was just poured.
    const int index = Levels::LevelIndex();
    Levels* levels = Levels::Instance();
    const int count = levels ? static_cast<int>(levels->LevelSet().levels.size()) : 0;
    if (levels) levels->AdvanceLevelLinear();
    co_await RenderFrameFromFirstCamera(index);
    engine::Log::Info("Rendered level {0} in {1:.2f} s", index, WallSeconds() - _startedAt);

    // With a limit of 9, index 8 goes on and index 9 quits. Without a limit, a set of 500 levels
    // goes on after index 498 and quits after 499.
    const bool more = index < count - 1 && (maxLevelToRender == -1 || index < maxLevelToRender);
    if (!more) {
        engine::Engine::Current().Quit();
        co_return;
    }
    // Reloading the game scene starts the next level from a fresh state, with the progress already
    // advanced.
    if (auto* loader = SceneManager::Instance()) loader->LoadScene(SceneIndex::Game);
}

// Pours `count` candies from one jar in random bursts with a random pause before each. The loop
// runs in steps of DT: a step either counts the pause down or lets a burst out and draws the next
// pause. The caller resumes only when the whole amount has been let out, which keeps the layers in
// order.
engine::Routine LevelRenderer::PourCo(int jarIndex, int count) {
    JarsManager* ring = jarsManager.get();
    if (!ring || jarIndex < 0 || jarIndex >= static_cast<int>(ring->jars.size())) co_return;
    engine::Ref<JarController> jar = ring->jars[static_cast<std::size_t>(jarIndex)];
    if (!jar) co_return;
    float timer = engine::Random::Range(jar->singleCandySpawnTimeStart, jar->singleCandySpawnTimeEnd);
    int left = count;
    while (true) {
        // The jar can disappear during the wait at the end of a step, so the reference is tested
        // again on each pass.
        if (!jar) co_return;
        if (left <= 0) {
            jar->isPushing = false;
            co_return;
        }
        if (timer <= 0) {
            const int burst = engine::Random::Range(jar->minCandiesToSpawn, jar->maxCandiesToSpawn);
            // The last burst is cut to what is left, so the jar lets out no more than `count`.
            const int n = std::min(burst, left);
            // Without a spawner nothing comes out, but `left` still falls, so the loop ends all
            // the same.
            if (auto* spawner = jar->candySpawner.get()) {
                const glm::vec3 at = jar->singleCandySpawnPoint ? jar->singleCandySpawnPoint->position()
                                                                : jar->transform()->position();
                for (int i = 0; i < n; ++i)
                    spawner->SpawnSingle(at, [this](engine::GameObject* candy) { OnCandySpawned(candy); });
            }
            // The full burst is subtracted, so `left` can go below zero. For 10 candies and bursts
            // of 4, the jar lets out 4, 4 and 2 while `left` goes 6, 2, -2, and the next pass ends
            // the routine.
            left -= burst;
            timer = engine::Random::Range(jar->singleCandySpawnTimeStart, jar->singleCandySpawnTimeEnd);
        } else {
            timer -= DT;
        }
        co_await engine::WaitForSeconds(DT);
    }
}

engine::Routine LevelRenderer::processEntityWithRatioCo(int jarIndex, int ratioIndex, Level level,
                                                        int total) {
    const auto& ratio = level.ratios[static_cast<std::size_t>(ratioIndex)];
    const auto& entity = level.entities[static_cast<std::size_t>(ratio.entityIndex)];
    // The entity's share is narrowed by the ratio: a share of 0.5, a ratio of 0.4 and a total of
    // 200 pour 40 candies.
    co_await PourCo(jarIndex,
                    engine::Mathf::RoundToInt(entity.count * ratio.ratio * static_cast<float>(total)));
}

engine::Routine LevelRenderer::processEntityWithEntityCo(int entityIndex, int jarIndex, Level level,
                                                         int total) {
    const auto& entity = level.entities[static_cast<std::size_t>(entityIndex)];
    // The whole share goes out in one layer: 0.25 of a total of 200 is 50 candies.
    co_await PourCo(jarIndex, engine::Mathf::RoundToInt(entity.count * static_cast<float>(total)));
}

engine::Routine LevelRenderer::RenderFrameFromFirstCamera(int levelIndex) {
    // Waits until the frame's own work is over before the scene is changed for the picture.
    co_await engine::WaitForEndOfFrame{};
    // JarCapture draws whatever is active and in view, so these objects have to be off before
    // Capture or they would appear behind the jar.
    for (auto& o : objectsToHideInPicture)
        if (o) o->SetActive(false);
    // The picture is as wide as the screen but at least 16 pixels, so a tiny or zero screen width
    // still gives a valid texture size.
    const int side = std::max(16, engine::Screen::width());
    if (!_capture) _capture = std::make_unique<JarCapture>(side, bgColor);
    std::vector<engine::GameObject*> subjects;
    if (jarsManager)
        if (auto* bottle = jarsManager->jarRef.get()) subjects.push_back(bottle->gameObject());
    // Without a bottle the list is empty, Capture returns null and the failure is logged below;
    // the run still goes on to the next level.
    auto picture = _capture->Capture(subjects);
    const std::string path =
        ReferencePictures::FileFor(outputDir, ReferencePictures::LevelResource(levelIndex));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!picture || !picture->SavePNG(path, false))
        engine::Log::Error("Could not write the picture {0}", path);
}

void LevelRenderer::OnCandySpawned(engine::GameObject*) {}

// Sets both progress indices to the first level and lifts the upper limit, so rendering can run to
// the end of the set.
void LevelRenderer::ContextMenu_GoT0() {
    Levels::SetLevelIndex(0);
    Levels::SetAbsoluteLevelIndex(0);
    maxLevelToRender = -1;
}

void LevelRenderer::ContextMenu_GoT1() {
    Levels::SetLevelIndex(1);
    Levels::SetAbsoluteLevelIndex(1);
    maxLevelToRender = -1;
}

void LevelRenderer::ContextMenu_GoT341() {
    Levels::SetLevelIndex(323);
    Levels::SetAbsoluteLevelIndex(323);
    maxLevelToRender = -1;
}

// Moves both progress indices to the first level asked for. Unlike the methods above it keeps
// maxLevelToRender, so the run still ends at its own limit.
void LevelRenderer::ContextMenu_RenderFirst10() {
    Levels::SetLevelIndex(startLevelToRender);
    Levels::SetAbsoluteLevelIndex(startLevelToRender);
}

}  // namespace game
