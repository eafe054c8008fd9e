/*
 * Registers service templates with the engine's resources, so a service object can be built later
 * by name. RegisterServiceTemplates is the entry point: plain services go through AddService,
 * while those that need child objects or starting data have a function of their own. Their builder
 * lambdas receive a root object, add the component, set whether it survives scene loads and fill
 * in its fields, so the starting numbers of the economy are found here.
 */
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/SkinManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Levels.h"
#include "game/scenes/AdScenes.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/Bgm.h"
#include "game/services/CrashReportingManager.h"
#include "game/services/Sfx.h"
#include "game/services/SoundLibrary.h"
#include "game/ui/UIStyle.h"

namespace game {

namespace {

// A service template: one object named after the service carrying its component.
template <class T>
void AddService(bool survivesLoads) {
    // The template is named after T itself. The flag is captured by value because the builder can
    // run after this function has returned.
    engine::Resources::AddTemplate(
        std::make_unique<engine::Template>(ShortTypeName<T>(), [survivesLoads](engine::GameObject& root) {
            root.AddComponent<T>()->dontDestroyOnLoad = survivesLoads;
        }));
}

void AddSceneManager() {
    engine::Resources::AddTemplate(
        std::make_unique<engine::Template>("SceneManager", [](engine::GameObject& root) {
            // Inside namespace game the bare name means the game's own SceneManager, not the
            // engine's class of the same name.
            auto* loader = root.AddComponent<SceneManager>();
            loader->dontDestroyOnLoad = true;
            // A canvas above every other, covering the screen while a scene changes.
            auto* canvas = engine::RectTransform::Create("LoaderCanvas", root.transform());
            canvas->gameObject()->AddComponent<engine::Canvas>()->SetSortingOrder(32000);
            auto* overlay = UIStyle::Fill(canvas, "Overlay")->gameObject();
            overlay->AddComponent<engine::Image>()->SetColor(engine::Color(0.99f, 0.86f, 0.92f, 1.0f));
            // The overlay's colour is fully opaque; the group's alpha of 0 is what hides it at
            // first. Raycasts and interaction are off too, so the invisible cover does not swallow
            // presses meant for the scene under it.
            auto* group = overlay->AddComponent<engine::CanvasGroup>();
            group->SetAlpha(0);
            group->SetBlocksRaycasts(false);
            group->SetInteractable(false);
            loader->canvasGroup = group;
        }));
}

// The sound effects with the authored table, and the music player with its one source.
void AddSoundServices() {
    engine::Resources::AddTemplate(std::make_unique<engine::Template>("Sfx", [](engine::GameObject& root) {
        auto* sfx = root.AddComponent<Sfx>();
        sfx->dontDestroyOnLoad = true;
        sfx->audioMixerGroup = SoundLibrary::SfxGroup();
        sfx->sfxSounds = SoundLibrary::LoadSfxSounds();
    }));
    engine::Resources::AddTemplate(std::make_unique<engine::Template>("Bgm", [](engine::GameObject& root) {
        auto* bgm = root.AddComponent<Bgm>();
        bgm->dontDestroyOnLoad = true;
        bgm->audioMixerGroup = SoundLibrary::MusicGroup();
        bgm->fadeTime = 1.0f;
        // The source sits on a child object, so it lives and goes with the service's root.
        auto* source =
            engine::GameObject::Create("Music", root.transform())->AddComponent<engine::AudioSource>();
        // Reads the group set on bgm above, so that assignment must come first.
        source->outputAudioMixerGroup = bgm->audioMixerGroup;
        source->loop = true;
        source->priority = 0;  // effects never take the music's voice
        source->volume = 0;    // the first play fades in
        bgm->audioSource = source;
    }));
}

// The wallet with the economy's scene data.
void AddWallet() {
    engine::Resources::AddTemplate(
        std::make_unique<engine::Template>("CoinsManager", [](engine::GameObject& root) {
            auto* wallet = root.AddComponent<CoinsManager>();
            wallet->dontDestroyOnLoad = true;
            wallet->defaultCoinsCount = 0;
            wallet->defaultDiamondsCount = 0;
            wallet->rewardCoinsForFailed = 5;
            wallet->addBonusLevelRewardPerLevel = 10;
        }));
}

// The daily gifts by streak day; the last repeats.
void AddDailyReward() {
    engine::Resources::AddTemplate(
        std::make_unique<engine::Template>("DailyRewardManager", [](engine::GameObject& root) {
            auto* daily = root.AddComponent<DailyRewardManager>();
            daily->dontDestroyOnLoad = true;
            using Type = DailyRewardManager::RewardType;
            // The position is the streak day, so inserting an entry shifts those after it. Of the
            // seven entries the third and sixth give diamonds (5 and 10), the others coins, from
            // 50 on the first day to 300 on the last.
            daily->rewardsByDays = {{Type::Coins, {}, 0, 50},   {Type::Coins, {}, 0, 100},
                                    {Type::Diamonds, {}, 0, 5}, {Type::Coins, {}, 0, 150},
                                    {Type::Coins, {}, 0, 200},  {Type::Diamonds, {}, 0, 10},
                                    {Type::Coins, {}, 0, 300}};
        }));
}

// The skin list the settings record's defaults name: one skin of each type, at 0, 1 and 2.
void AddSkins() {
    engine::Resources::AddTemplate(
        std::make_unique<engine::Template>("SkinManager", [](engine::GameObject& root) {
            auto* skins = root.AddComponent<SkinManager>();
            skins->dontDestroyOnLoad = true;
            using Type = Skin::SkinType;
            // The order matters because the settings defaults refer to these indices; a new skin
            // belongs at the end, where it moves none of the three.
            skins->skins = {
                {"Classic jars", Type::Jars}, {"Classic lids", Type::Lids}, {"Candy colours", Type::Colors}};
        }));
}

}  // namespace

// Has to run before the first service is asked for, as its template must be known by then. The
// builders are handed over here, not called.
void RegisterServiceTemplates() {
    // The hub outlives every surviving listener, so it survives loads too.
    AddService<GameEvents>(true);
    AddSceneManager();
    AddService<CrashReportingManager>(true);
    AddWallet();
    AddSkins();
    AddService<AnalyticsManager>(true);
    AddService<AdManager>(true);
    // Registered under a literal name, as its builder is a plain function and not tied to one
    // component class.
    engine::Resources::AddTemplate(std::make_unique<engine::Template>("AdCanvas", BuildAdCanvasTemplate));
    AddSoundServices();
    AddDailyReward();
    AddService<Levels>(true);
    AddService<ItemsManager>(true);
    AddService<ChallengeLevels>(true);
}

}  // namespace game
