/*
 * Turns a level into a picture of its finished jar, taking the cheapest way open: the held
 * picture, then the file kept on disk, then a fresh render. RenderLevelTexture starts a coroutine
 * that looks for the file and otherwise has BuildFinishedJar put jar, candies and lid together,
 * captures the result a frame later and saves it. Both ways end in Finish, which holds the texture
 * and tells the listeners. The two flags isRendering and didFinishRendering decide what a request
 * gets, and ClearReset must be called before a different level can be asked for. Candies come from
 * a pool and must go back through ReleaseCandies after each picture.
 */
#include "game/tools/OnTheFlyLevelRenderer.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/content/ContentLibrary.h"
#include "game/content/JarModels.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"
#include "game/tools/JarCapture.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// The picture needs no physics. Even far off and kinematic, bodies in the level's world
// change the order its own contacts are found and solved in, so a level would play out
// otherwise whenever its picture is missing. Stripped right after being made, before the
// world's next step, nothing of them ever reaches the simulation.
void KeepOutOfPhysics(engine::GameObject* go) {
    // The jar, its candies and its cap are covered in one pass, so this has to run after all of
    // them hang under `go`.
    for (auto* c : go->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    for (auto* rb : go->GetComponentsInChildren<engine::Rigidbody>(true)) rb->SetEnabled(false);
}

void ResetLocal(engine::Transform* t) {
    t->SetLocalPosition(glm::vec3(0.0f));
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    t->SetLocalScale(glm::vec3(1.0f));
}

// The candies of the recipe from the bottom up: layer by layer in the order of the layer
// script (entity by entity without one); a mix lays its kinds alternately.
std::vector<const engine::Template*> PourOrder(const Level& level, int total) {
    // With total 200, an entity of share 0.3 gives 60 candies; with two kinds that is 30 of each,
    // laid A, B, A, B. Shares are rounded one by one, so the sum can miss the total: three shares
    // of a third of 100 give 99.
    std::vector<const engine::Template*> out;
    auto lay = [&](int entity, float share) {
        if (entity < 0 || entity >= static_cast<int>(level.entities.size())) return;
        const auto kinds = level.entities[static_cast<std::size_t>(entity)].getPrefabs(level);
        if (kinds.empty()) return;
        const int n = engine::Mathf::RoundToInt(share * static_cast<float>(total));
        for (int i = 0; i < n; ++i) out.push_back(kinds[static_cast<std::size_t>(i) % kinds.size()]);
    };
    // A script row takes its ratio of its entity's share: count 0.5 with ratio 0.4 and total 100
    // lays 20 candies. An entity can so appear in several layers.
    if (!level.ratios.empty()) {
        for (const auto& r : level.ratios)
            lay(r.entityIndex, level.entities[static_cast<std::size_t>(r.entityIndex)].count * r.ratio);
    } else {
        for (int e = 0; e < static_cast<int>(level.entities.size()); ++e)
            lay(e, level.entities[static_cast<std::size_t>(e)].count);
    }
    return out;
}

}  // namespace

// Inactive means free here, so the caller must activate a candy before asking for the next, or it
// gets the same one again. `parent` matters only for a new candy; a reused one stays where it
// hangs. References whose object is gone are passed over.
engine::GameObject* OnTheFlyLevelRenderer::CandyBuffer::Instantiate(const engine::Template& tmpl,
                                                                    engine::Transform* parent) {
    auto& list = gameObjectsByPrefabs[&tmpl];
    for (auto& ref : list)
        if (auto* go = ref.get(); go && !go->activeSelf()) return go;
    engine::GameObject* made = engine::Instantiate(tmpl, parent);
    list.emplace_back(made);
    return made;
}

void OnTheFlyLevelRenderer::CandyBuffer::ClearAll() {
    for (auto& [tmpl, list] : gameObjectsByPrefabs)
        for (auto& ref : list)
            if (auto* go = ref.get()) go->SetActive(false);
}

OnTheFlyLevelRenderer::OnTheFlyLevelRenderer() = default;
OnTheFlyLevelRenderer::~OnTheFlyLevelRenderer() = default;

void OnTheFlyLevelRenderer::Awake() {
    SingletonComponent::Awake();
    // A folder set before Awake wins. Without a data folder cacheDir stays empty and pictures are
    // neither read from disk nor kept.
    if (cacheDir.empty()) {
        const std::string data = engine::Engine::Current().options().dataDir;
        if (!data.empty()) cacheDir = (fs::path(data) / "previews").string();
    }
}

void OnTheFlyLevelRenderer::OnDestroy() {
    SingletonComponent::OnDestroy();
}

std::string OnTheFlyLevelRenderer::CachedFile(int levelIndex) const {
    return cacheDir.empty() ? std::string()
                            : (fs::path(cacheDir) / fmt::format("Level{0}.png", levelIndex)).string();
}

void OnTheFlyLevelRenderer::ClearReset() {
    isRendering = false;
    didFinishRendering = false;
    _held.reset();
}

void OnTheFlyLevelRenderer::RenderLevelTexture(
    int levelIndex, std::function<void(std::shared_ptr<engine::Texture>)> levelCallback) {
    // The index is not compared with the level of the held picture: whatever was finished last is
    // the answer until ClearReset.
    if (didFinishRendering) {
        onTextureReady.Invoke(_held);
        if (levelCallback) levelCallback(_held);
        return;
    }
    // The callback of a dropped request is not stored; such a caller can still learn of the
    // picture through onTextureReady.
    if (isRendering) return;
    Levels* levels = Levels::Instance();
    const int count = levels ? static_cast<int>(levels->LevelSet().levels.size()) : 0;
    // An index outside the list gets no answer.
    if (levelIndex < 0 || levelIndex >= count) return;
    gameObject()->SetActive(true);
    StartCoroutine(RenderLevelTextureCo(levelIndex, std::move(levelCallback)));
}

void OnTheFlyLevelRenderer::Finish(std::shared_ptr<engine::Texture> texture,
                                   const std::function<void(std::shared_ptr<engine::Texture>)>& callback) {
    // The state is complete before anyone is told, so a listener that asks again from inside its
    // handler gets the held picture instead of being dropped as a request during a render.
    _held = std::move(texture);
    isRendering = false;
    didFinishRendering = true;
    onTextureReady.Invoke(_held);
    if (callback) callback(_held);
}

// Makes a new jar on each call but borrows the candies from the pool, so the caller has to call
// ReleaseCandies once it is done with the jar. `pourOrder` receives the capacity from the
// JarDefinition, or 190 when the model has none.
engine::GameObject* OnTheFlyLevelRenderer::BuildFinishedJar(
    int jarIndex, const std::function<std::vector<const engine::Template*>(int)>& pourOrder, int lid,
    int color, engine::Transform* parent) {
    const ContentLibrary* content = ContentLibrary::Loaded();
    if (!content) return nullptr;
    const LevelSet& set = content->levelSet();
    // The same index is used for the template and for the catalogue's model, so both lists must
    // reach it.
    if (jarIndex < 0 || jarIndex >= static_cast<int>(set.jars.size()) ||
        !set.jars[static_cast<std::size_t>(jarIndex)] ||
        jarIndex >= static_cast<int>(content->catalogue().jars.size()))
        return nullptr;
    engine::GameObject* jar = engine::Instantiate(*set.jars[static_cast<std::size_t>(jarIndex)], parent);
    ResetLocal(jar->transform());
    jar->SetActive(true);
    JarDefinition* def = jar->GetComponentInChildren<JarDefinition>(true);
    if (def) def->ClearColors();
    const auto order = pourOrder(def ? def->candiesTotal : 190);
    // FillPositions gets the mean size over all candies laid, not over kinds: three of 0.3 and one
    // of 0.4 give 0.325. The default 0.32 serves when no candy is found in the set, which also
    // avoids a division by zero.
    float size = 0;
    int kinds = 0;
    for (const auto* kind : order)
        for (std::size_t c = 0; c < set.candies.size(); ++c)
            if (set.candies[c] == kind && c < content->catalogue().candies.size()) {
                size += content->catalogue().candies[c].size;
                ++kinds;
            }
    const JarModel& model = content->catalogue().jars[static_cast<std::size_t>(jarIndex)];
    const auto spots = JarModels::FillPositions(model, kinds ? size / static_cast<float>(kinds) : 0.32f,
                                                static_cast<int>(order.size()));
    // Stops at the shorter list: candies without a spot are left out, and spare spots stay empty.
    for (std::size_t i = 0; i < order.size() && i < spots.size(); ++i) {
        engine::GameObject* candy = candyBuffer.Instantiate(*order[i], candySpawnersTrs.get());
        candy->transform()->SetParent(jar->transform(), false);
        candy->transform()->SetLocalPosition(spots[i]);
        // The turn depends on the index alone, so a recipe looks the same in each render. Candy 10
        // gets 370 % 360 = 10 and 910 % 360 = 190 degrees.
        candy->transform()->SetLocalRotation(
            engine::Quaternion::Euler(static_cast<float>(i * 37 % 360), static_cast<float>(i * 91 % 360), 0));
        candy->SetActive(true);
    }
    // The lid in its colour, already closed.
    if (lid >= 0 && lid < static_cast<int>(set.caps.size()) && set.caps[static_cast<std::size_t>(lid)]) {
        // A jar without a spawn point for the lid carries it at its own origin.
        engine::Transform* anchor = def && def->leadSpawnTrs ? def->leadSpawnTrs.get() : jar->transform();
        engine::GameObject* cap = engine::Instantiate(*set.caps[static_cast<std::size_t>(lid)], anchor);
        ResetLocal(cap->transform());
        if (color >= 0 && color < static_cast<int>(set.colors.size()))
            if (auto* mc = cap->GetComponentInChildren<MeshColor>(true))
                mc->color = set.colors[static_cast<std::size_t>(color)];
        cap->SetActive(true);
    }
    if (auto* animator = jar->transform()->Find(JarModels::kLidAnimator))
        animator->gameObject()->SetActive(true);
    // Comes last, when candies and cap are in place, and before the coroutine gives up the frame.
    KeepOutOfPhysics(jar);
    return jar;
}

void OnTheFlyLevelRenderer::ReleaseCandies() {
    // The pooled candies go back under the pool's parent, inactive.
    for (auto& [tmpl, list] : candyBuffer.gameObjectsByPrefabs)
        for (auto& ref : list)
            if (auto* go = ref.get()) go->transform()->SetParent(candySpawnersTrs.get(), false);
    candyBuffer.ClearAll();
}

engine::Routine OnTheFlyLevelRenderer::RenderLevelTextureCo(
    int levelIndex, std::function<void(std::shared_ptr<engine::Texture>)> levelCallback) {
    // Set before the coroutine first waits, so a second request cannot start another render beside
    // this one.
    isRendering = true;
    renderingLevelIndex = levelIndex;
    didFinishRendering = false;
    std::error_code ec;
    // A file that does not load falls through to a fresh render, which writes it anew. With `ec`,
    // a file system error counts as no file instead of throwing.
    const std::string cached = CachedFile(levelIndex);
    if (!cached.empty() && fs::is_regular_file(cached, ec))
        if (auto picture = engine::Texture2D::LoadFromFile(cached)) {
            Finish(picture, levelCallback);
            co_return;
        }

    const Level level = Levels::Instance()->GetLevelByIndex(levelIndex);
    const LevelSet& set = Levels::Instance()->LevelSet();
    const ContentLibrary* content = ContentLibrary::Loaded();
    // Giving up calls neither callback nor event; clearing isRendering lets a later request try
    // again.
    if (!content || level.jar < 0 || level.jar >= static_cast<int>(set.jars.size()) ||
        !set.jars[static_cast<std::size_t>(level.jar)] ||
        level.jar >= static_cast<int>(content->catalogue().jars.size())) {
        isRendering = false;
        co_return;
    }
    if (auto* old = oldJarGo.get()) old->SetActive(false);
    // Candies where a pour leaves them, laid from the bottom up; they never move.
    engine::GameObject* jar = BuildFinishedJar(
        level.jar, [&level](int total) { return PourOrder(level, total); }, level.lead, level.color,
        jarSpawnersTrs.get());
    if (!jar) {
        isRendering = false;
        co_return;
    }
    oldJarGo = jar;
    co_await engine::NextFrame{};

    // Made at the first render that needs it and then kept, so pictureSize is read just once; a
    // later change does not reach it.
    if (!_capture) _capture = std::make_unique<JarCapture>(pictureSize, engine::Color(1, 1, 1, 1));
    std::shared_ptr<engine::Texture> result;
    if (auto picture = _capture->Capture({jar})) {
        if (!cached.empty()) {
            // A folder that cannot be made shows up as a failed save. That costs only the kept
            // file: the picture is still handed out.
            fs::create_directories(cacheDir, ec);
            if (!picture->SavePNG(cached, false))
                engine::Log::Warning("Could not keep the level preview {0}", cached);
        }
        result = picture;
    }
    // Runs whether or not the capture worked, so the candies are free for the next jar. They leave
    // this jar first and do not stay behind as its children.
    ReleaseCandies();
    jar->SetActive(false);
    if (result)
        Finish(result, levelCallback);
    else
        isRendering = false;
}

}  // namespace game
