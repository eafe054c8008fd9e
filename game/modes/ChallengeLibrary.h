#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/modes/ChallengePuzzle.h"

namespace engine {
class Template;
}

namespace game {

struct Catalogue;
struct LevelSet;

/// Engine service owning the challenge puzzles: the authored records (with their stored
/// plays) and the `ChallengeLevel` templates built from them, in challenge level order.
class ChallengeLibrary {
public:
    ChallengeLibrary();
    ~ChallengeLibrary();

    static ChallengeLibrary& Get();

    /// Reads every puzzle of `dir` against the catalogue and builds their templates on `set`;
    /// on failure nothing changes and `error` names the file and the field.
    bool Load(const std::string& dir, const Catalogue& catalogue, const LevelSet& set, std::string& error);
    /// Uses these puzzles (tests); their templates are built on `set`.
    void Use(std::vector<ChallengePuzzle> puzzles, const LevelSet& set);

    const std::vector<ChallengePuzzle>& puzzles() const { return puzzles_; }
    /// The templates, one per puzzle in the same order.
    std::vector<const engine::Template*> templates() const;
    /// The puzzle a template was built from, or nullptr.
    const ChallengePuzzle* PuzzleOf(const engine::Template* level) const;

private:
    std::vector<ChallengePuzzle> puzzles_;
    std::vector<std::unique_ptr<engine::Template>> templates_;
    // Replaced templates stay alive with the engine: prototypes are keyed by their address.
    std::vector<std::unique_ptr<engine::Template>> retired_;
};

}  // namespace game
