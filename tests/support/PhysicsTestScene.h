#pragma once
#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/content/Catalogue.h"
#include "game/gameplay/ILevelContext.h"
#include "game/levels/Level.h"
#include "game/levels/LevelSet.h"
#include "tests/support/PhysicsTest.h"

namespace game {
class BottleController;
class JarController;
}  // namespace game

namespace test {

/// A level context a test fills in by hand.
struct FakeLevelContext : game::ILevelContext {
    game::LevelSet set;
    game::Level level;
    int absoluteLevelIndex = 0;
    bool dontFinishLevel = false;
    int limitIndex = 0;

    const game::LevelSet* GetLevelSet() const override { return &set; }
    const game::Level* GetCurrentLevel() const override { return &level; }
    int GetAbsoluteLevelIndex() const override { return absoluteLevelIndex; }
    bool DontFinishLevel() const override { return dontFinishLevel; }
    int LimitIndex() const override { return limitIndex; }
};

/// The game's candies, jars, dispensers and bottle, made from a small catalogue of its own,
/// with a level context for the bottle and the dispensers. Needs a live engine; outlive it.
class PourScene {
public:
    /// A round candy kind of `size`.
    static game::CandyKind Kind(const char* title, float size = 0.3f);
    /// A straight jar of `radius` and `height` (outer), with a rounded bottom edge.
    static game::JarModel StraightJar(const char* title, float radius, float height, int capacity = 190);

    /// The game's templates of a candy kind, a jar model and a lid (kept alive here).
    const engine::Template* CandyTemplate(const game::CandyKind& kind);
    const engine::Template* JarTemplate(const game::JarModel& jar);
    const engine::Template* LidTemplate(const char* title);

    /// A bottle at `position` (its base), already showing jar `jarIndex` of the context's set.
    game::BottleController* MakeBottle(const glm::vec3& position, int jarIndex = 0);
    /// A dispenser with its outlet at `position`, pouring `kinds` with ids 0, 1, ...; its entry
    /// animation is played (one second of frames is stepped).
    game::JarController* MakeDispenser(const glm::vec3& position, std::vector<const engine::Template*> kinds);

    /// Active candies outside the dispensers' stacks, in creation order.
    std::vector<engine::GameObject*> Candies() const;
    /// Poured candies made so far, active or not.
    int CandiesMade() const;
    /// Candies inside the jar's inner profile, the jar standing at `base`.
    int CandiesInside(const game::JarModel& jar, const glm::vec3& base) const;
    /// Positions of `count` candies of diameter `spacing` stacked in a column of `radius`
    /// from height `bottom` up, without overlaps.
    static std::vector<glm::vec3> Column(int count, float radius, float spacing, float bottom);

    FakeLevelContext context;

private:
    std::vector<engine::GameObject*> Walk(bool activeOnly) const;
    std::vector<std::unique_ptr<engine::Template>> templates_;
};

/// A physics test with a PourScene whose context is registered.
class PourTest : public PhysicsTest, public PourScene {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace test
