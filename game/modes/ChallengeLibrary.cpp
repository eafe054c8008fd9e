/*
 * Keeps the puzzles and their templates in two vectors that share one index. Load reads a
 * directory and hands over to Use, which replaces both together.
 */
#include "game/modes/ChallengeLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "game/modes/ChallengeLevelBuilder.h"
#include "game/modes/ChallengePuzzleLoader.h"

namespace game {

// Defined here because destroying the unique_ptrs needs the full Template type, which the header
// only declares.
ChallengeLibrary::ChallengeLibrary() = default;
ChallengeLibrary::~ChallengeLibrary() = default;

ChallengeLibrary& ChallengeLibrary::Get() {
    return engine::Engine::Current().Get<ChallengeLibrary>();
}

bool ChallengeLibrary::Load(const std::string& dir, const Catalogue& catalogue, const LevelSet& set,
                            std::string& error) {
    // Reading into a local list leaves the current puzzles untouched on failure.
    std::vector<ChallengePuzzle> puzzles;
    if (!ChallengePuzzleLoader::LoadDir(dir, catalogue, puzzles, error)) return false;
    Use(std::move(puzzles), set);
    return true;
}

void ChallengeLibrary::Use(std::vector<ChallengePuzzle> puzzles, const LevelSet& set) {
    // Moved out before the clear, which would otherwise destroy them.
    for (auto& t : templates_) retired_.push_back(std::move(t));
    templates_.clear();
    puzzles_ = std::move(puzzles);
    for (const auto& p : puzzles_) templates_.push_back(ChallengeLevelBuilder::Make(p, set));
}

std::vector<const engine::Template*> ChallengeLibrary::templates() const {
    std::vector<const engine::Template*> out;
    for (const auto& t : templates_) out.push_back(t.get());
    return out;
}

// Compares addresses, so a replaced template gives nullptr. The result points into puzzles_ and
// holds only until the next Use.
const ChallengePuzzle* ChallengeLibrary::PuzzleOf(const engine::Template* level) const {
    for (std::size_t i = 0; i < templates_.size(); ++i)
        if (templates_[i].get() == level) return &puzzles_[i];
    return nullptr;
}

}  // namespace game
