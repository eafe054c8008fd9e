/*
 * Builds the menu scene from the active level set: a background in one parent, and under another a
 * Stage object holding podium, jar and lid. Start builds both, and onItemChanged rebuilds only the
 * half that the changed item type touches. Missing templates or data end a build early or fall
 * back to the first entry, so the menu can show a partial scene.
 */
#include "game/ui/MainMenuStage.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/content/ContentLibrary.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"
#include "game/levels/ItemsManager.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "game/levels/Levels.h"

namespace game {

namespace {
// Null for an index outside the list, such as -1, so the callers test one pointer; list entries
// can be null themselves and need a second test.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)]
                                                               : nullptr;
}
}  // namespace

void MainMenuStage::OnEnable() {
    GameEvents::Instance()->onItemChanged.AddListener(this, &MainMenuStage::OnItemChanged);
}

void MainMenuStage::OnDisable() {
    if (GameEvents::HasInstance())
        GameEvents::Instance()->onItemChanged.RemoveListener(this, &MainMenuStage::OnItemChanged);
}

void MainMenuStage::Start() {
    SetupBackground();
    SetupPodium();
}

void MainMenuStage::OnItemChanged(ItemType type, int /*index*/) {
    if (type == ItemType::Background) SetupBackground();
    if (type == ItemType::Podium || type == ItemType::Jar || type == ItemType::Lead) SetupPodium();
}

void MainMenuStage::SetupBackground() {
    const LevelSet* set = Levels::ActiveLevelSet();
    ItemsManager* items = ItemsManager::Instance();
    if (!set || !items || !backgroundParent) return;
    if (_background) engine::Destroy(_background.get());
    auto* const* tmpl = At(set->backgrounds, items->GetSelectedIndex(ItemType::Background));
    // A selection with no template in this set falls back to the first background.
    if (!tmpl || !*tmpl) tmpl = At(set->backgrounds, 0);
    if (tmpl && *tmpl) _background = engine::Instantiate(**tmpl, backgroundParent.get());
}

void MainMenuStage::SetupPodium() {
    const LevelSet* set = Levels::ActiveLevelSet();
    ItemsManager* items = ItemsManager::Instance();
    if (!set || !items || !podiumParent) return;
    if (_podium) engine::Destroy(_podium.get());
    // Podium, jar and lid all hang under this root, so destroying it clears the whole stage on the
    // next rebuild.
    auto* root = engine::GameObject::Create("Stage", podiumParent.get());
    _podium = root;
    int podium = items->GetSelectedIndex(ItemType::Podium);
    if (!At(set->podiums, podium)) podium = 0;
    // Height at which the jar stands when the catalogue gives no podium model.
    float top = 0.4f;
    if (const ContentLibrary* content = ContentLibrary::Loaded())
        if (const auto* model = At(content->catalogue().podiums, podium)) top = model->height;
    if (auto* const* p = At(set->podiums, podium); p && *p) engine::Instantiate(**p, root->transform());

    // The bottle of the level played next; an empty list leaves the podium alone.
    Levels* levels = Levels::Instance();
    if (!levels || set->levels.empty()) return;
    const Level& level = levels->Level();
    auto* const* jarTmpl = At(set->jars, level.jar);
    if (!jarTmpl || !*jarTmpl) return;
    engine::GameObject* jar = engine::Instantiate(**jarTmpl, root->transform());
    jar->transform()->SetLocalPosition({0, top, 0});
    auto* def = jar->GetComponent<JarDefinition>();
    auto* const* lidTmpl = At(set->caps, level.lead);
    // The lid goes on the jar's own spawn point, so a jar without one stays open.
    if (!def || !def->leadSpawnTrs || !lidTmpl || !*lidTmpl) return;
    engine::GameObject* lid = engine::Instantiate(**lidTmpl, def->leadSpawnTrs.get());
    if (auto* colour = lid->GetComponent<MeshColor>())
        if (const auto* c = At(set->colors, level.color)) colour->color = *c;
}

void MainMenuStage::Update() {
    if (!podiumParent) return;
    // Turns the parent, not the Stage object, so a rebuild keeps the angle; 14 degrees per second
    // is a full turn in about 26 seconds.
    podiumParent->Rotate({0, turnSpeed * engine::Time::deltaTime(), 0});
}

}  // namespace game
