#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/content/Catalogue.h"
#include "game/levels/LevelSet.h"

namespace engine {
class Template;
}

namespace game {

/// Engine service owning the loaded content: the catalogue, the level set and the templates
/// built from the catalogue (one per candy kind, jar, lid, podium, background, and the
/// dispenser). A candy kind's identity is its template's address.
class ContentLibrary {
public:
    ContentLibrary();
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// The engine's library (empty until something is loaded).
    static ContentLibrary& Get();
    /// The engine's library once a catalogue is loaded, else nullptr.
    static ContentLibrary* Loaded();

    /// Loads the catalogue and the level list of `dir`; on failure nothing changes and `error`
    /// names the file, the level and the field.
    bool Load(const std::string& dir, std::string& error);
    /// Loads the catalogue alone (and builds its templates), leaving the level list empty.
    bool LoadCatalogue(const std::string& dir, std::string& error);
    /// Loads a level list file against the loaded catalogue, replacing the level list.
    bool LoadLevels(const std::string& path, std::string& error);
    /// Uses `catalogue` as loaded content (tests, tools); the level list starts empty.
    void SetCatalogue(Catalogue catalogue);

    bool loaded() const { return loaded_; }
    const std::string& contentDir() const { return contentDir_; }
    const Catalogue& catalogue() const { return catalogue_; }
    /// The level set whose lists hold this library's templates.
    LevelSet& levelSet() { return set_; }
    const LevelSet& levelSet() const { return set_; }
    /// The dispenser every ring is made of; nullptr before loading.
    const engine::Template* dispenser() const { return dispenser_.get(); }
    /// The catalogue entry of a candy template, or nullptr when it is not one of ours.
    const CandyKind* KindOf(const engine::Template* candy) const;

private:
    using Templates = std::vector<std::unique_ptr<engine::Template>>;
    /// The templates of `catalogue` into `set`'s lists (levels left empty).
    static void BuildInto(const Catalogue& catalogue, LevelSet& set, Templates& templates);
    /// Makes `catalogue`, `set` and `templates` the loaded content.
    void Adopt(Catalogue catalogue, LevelSet set, Templates templates);

    Catalogue catalogue_;
    LevelSet set_;
    Templates templates_;
    // Replaced templates stay alive with the engine: their prototypes are keyed by address.
    Templates retired_;
    std::unique_ptr<engine::Template> dispenser_;
    std::string contentDir_;
    bool loaded_ = false;
};

}  // namespace game
