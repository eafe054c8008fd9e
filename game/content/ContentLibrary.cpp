/*
 * Turns loaded content into engine templates and swaps them in as one step. Load, LoadCatalogue
 * and SetCatalogue each build a new level set and template list in local variables with BuildInto,
 * then hand them to Adopt, which replaces the members. LoadLevels changes just the level list, and
 * its levels point at the candy templates already in the set, so a catalogue has to be loaded
 * before it.
 */
#include "game/content/ContentLibrary.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/content/ContentLoader.h"
#include "game/content/ContentPaths.h"
#include "game/content/ItemTemplates.h"

namespace game {

ContentLibrary::ContentLibrary() = default;
ContentLibrary::~ContentLibrary() = default;

ContentLibrary& ContentLibrary::Get() {
    return engine::Engine::Current().Get<ContentLibrary>();
}

ContentLibrary* ContentLibrary::Loaded() {
    if (!engine::Engine::Exists()) return nullptr;
    ContentLibrary* library = engine::Engine::Current().Find<ContentLibrary>();
    return library && library->loaded_ ? library : nullptr;
}

bool ContentLibrary::Load(const std::string& dir, std::string& error) {
    Catalogue catalogue;
    if (!ContentLoader::LoadCatalogue(ContentPaths::CatalogueFile(dir), catalogue, error)) return false;
    // Level candies point at templates: build them aside so a bad list changes nothing.
    LevelSet set;
    Templates templates;
    BuildInto(catalogue, set, templates);
    std::vector<Level> levels;
    if (!ContentLoader::LoadLevels(ContentPaths::LevelsFile(dir), catalogue, set.candies, levels, error))
        return false;
    // The levels hold raw pointers to templates owned by `templates`. Moving that vector into the
    // library leaves the templates at their addresses, so the pointers stay good.
    set.levels = std::move(levels);
    Adopt(std::move(catalogue), std::move(set), std::move(templates));
    contentDir_ = dir;
    return true;
}

bool ContentLibrary::LoadCatalogue(const std::string& dir, std::string& error) {
    Catalogue catalogue;
    if (!ContentLoader::LoadCatalogue(ContentPaths::CatalogueFile(dir), catalogue, error)) return false;
    SetCatalogue(std::move(catalogue));
    contentDir_ = dir;
    return true;
}

bool ContentLibrary::LoadLevels(const std::string& path, std::string& error) {
    std::vector<Level> levels;
    // Parsed into a local list first, so a failure keeps the levels already loaded.
    if (!ContentLoader::LoadLevels(path, catalogue_, set_.candies, levels, error)) return false;
    set_.levels = std::move(levels);
    return true;
}

void ContentLibrary::SetCatalogue(Catalogue catalogue) {
    LevelSet set;
    Templates templates;
    BuildInto(catalogue, set, templates);
    Adopt(std::move(catalogue), std::move(set), std::move(templates));
}

// The index found in the set is used directly in the catalogue. This works because BuildInto adds
// one candy template per catalogue entry, in the same order; skipping or sorting entries there
// would return the wrong kind.
const CandyKind* ContentLibrary::KindOf(const engine::Template* candy) const {
    const int index = set_.IndexOfCandy(candy);
    return index < 0 ? nullptr : &catalogue_.candies[static_cast<std::size_t>(index)];
}

void ContentLibrary::BuildInto(const Catalogue& catalogue, LevelSet& set, Templates& templates) {
    // Stores the owner and returns the raw pointer for the set's lists. Growth of the vector moves
    // the unique_ptrs, not the templates they own.
    auto keep = [&templates](std::unique_ptr<engine::Template> t) {
        templates.push_back(std::move(t));
        return templates.back().get();
    };
    for (const auto& m : catalogue.lids) set.caps.push_back(keep(ItemTemplates::MakeLid(m)));
    for (const auto& m : catalogue.jars) set.jars.push_back(keep(ItemTemplates::MakeJar(m)));
    for (const auto& m : catalogue.candies) set.candies.push_back(keep(ItemTemplates::MakeCandy(m)));
    for (const auto& m : catalogue.podiums) set.podiums.push_back(keep(ItemTemplates::MakePodium(m)));
    for (const auto& m : catalogue.backgrounds)
        set.backgrounds.push_back(keep(ItemTemplates::MakeBackground(m)));
    for (const auto& c : catalogue.lidColors) set.colors.push_back(c.color);
}

void ContentLibrary::Adopt(Catalogue catalogue, LevelSet set, Templates templates) {
    // The old templates must be moved out before templates_ is assigned below, as the assignment
    // would destroy them.
    for (auto& t : templates_) retired_.push_back(std::move(t));
    if (dispenser_) retired_.push_back(std::move(dispenser_));
    catalogue_ = std::move(catalogue);
    set_ = std::move(set);  // the set object keeps its address: Levels may point at it
    templates_ = std::move(templates);
    dispenser_ = ItemTemplates::MakeDispenser();
    loaded_ = true;
}

}  // namespace game
