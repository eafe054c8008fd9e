#pragma once
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

namespace game {

/// The baked pictures of finished jars ("Levels/Level{0}", "ChallengeLevels/Level{0}"),
/// written by `confetto-author render-references` into the build's generated content and
/// served to the game as texture resources.
class ReferencePictures {
public:
    /// `<build>/generated/references` next to the running program's folder.
    static std::string DefaultDir();
    /// "Levels/Level12" -> "<dir>/Levels/Level12.png".
    static std::string FileFor(const std::string& dir, const std::string& resource);
    /// Resource path of a normal (challenge) level's picture.
    static std::string LevelResource(int levelIndex);
    static std::string ChallengeResource(int levelIndex);
    /// Serves texture resources from `dir`; a missing file is an absent resource.
    static void Install(const std::string& dir);
};

}  // namespace game
