/*
 * Brings the game up in a fixed order: content, challenge puzzles, pictures, sounds, then
 * templates, scenes and settings, and last the start scene. The puzzles are read against the
 * loaded catalogue and level set, and a scene name can be looked up once the scenes are
 * registered. A step that stops the boot returns false and writes its reason to error if the
 * caller passed one; steps already done are not undone.
 */
#include "game/scenes/Boot.h"

#include <charconv>

#include "engine/core/SceneManager.h"
#include "game/content/ContentLibrary.h"
#include "game/content/ContentPaths.h"
#include "game/content/GlyphPictures.h"
#include "game/content/ItemIcons.h"
#include "game/core/Settings.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/scenes/Scenes.h"
#include "game/services/SoundLibrary.h"
#include "game/tools/ReferencePictures.h"

namespace game {

bool BootGame(const BootOptions& options, std::string* error) {
    // Content first: the level services read it as soon as they exist.
    std::string why;
    const std::string dir =
        options.contentDir.empty() ? ContentPaths::DefaultContentDir() : options.contentDir;
    if (!ContentLibrary::Get().Load(dir, why)) {
        if (error) *error = why;
        return false;
    }
    if (!ChallengeLibrary::Get().Load(ContentPaths::ChallengesDir(dir), ContentLibrary::Get().catalogue(),
                                      ContentLibrary::Get().levelSet(), why)) {
        if (error) *error = why;
        return false;
    }
    // Icons are generated into the build; a missing one shows as an empty picture.
    ItemIcons::LoadInto(ContentLibrary::Get().levelSet(), ItemIcons::DefaultDir());
    GlyphPictures::Install(GlyphPictures::DefaultPath());
    // Sounds are rendered into the build; without them the game is silent.
    if (!SoundLibrary::Install(dir, SoundLibrary::DefaultDir(), why)) {
        if (error) *error = why;
        return false;
    }
    ReferencePictures::Install(options.referencesDir.empty() ? ReferencePictures::DefaultDir()
                                                             : options.referencesDir);
    RegisterServiceTemplates();
    RegisterScenes();
    Settings::Instance();  // first launch writes the default record
    int index = -1;
    const auto& s = options.scene;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    // The text counts as a build index only if the whole of it is a number: "3" gives 3, while
    // "3d" leaves a rest and is looked up as a scene name.
    if (ec != std::errc() || end != s.data() + s.size()) {
        auto byName = engine::SceneManager::BuildIndexOf(s);
        if (!byName) {
            if (error) *error = "unknown scene '" + s + "'";
            return false;
        }
        index = *byName;
    }
    if (options.challenge >= 0) {
        const int count = static_cast<int>(ChallengeLibrary::Get().puzzles().size());
        // Challenge indices start at 0, so with 24 puzzles the last one accepted is 23. The choice
        // is stored before the scene loads.
        if (options.challenge >= count) {
            if (error)
                *error = "no challenge " + std::to_string(options.challenge) + ": there are " +
                         std::to_string(count);
            return false;
        }
        ChallengeLevels::SetLevelIndex(options.challenge);
    }
    // An index given as a number has not been checked so far; a wrong one is reported here.
    if (!engine::SceneManager::LoadSceneNow(index)) {
        if (error) *error = "unknown scene " + s;
        return false;
    }
    return true;
}

}  // namespace game
