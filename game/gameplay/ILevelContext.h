#pragma once

namespace game {

struct Level;
struct LevelSet;

/// What the bottle and the dispensers read from the level being played: the level set's
/// models, the current level, the progression's absolute index and two switches of the level
/// controller. The level controller (or a test) registers one with Set; without one there is
/// no level: the bottle shows no jar and the switches read as off.
class ILevelContext {
public:
    virtual ~ILevelContext() = default;
    /// The active level set (jar and lid models, lid colours), or nullptr.
    virtual const LevelSet* GetLevelSet() const = 0;
    /// The progression's current level, or nullptr.
    virtual const Level* GetCurrentLevel() const = 0;
    /// The progression's absolute level index.
    virtual int GetAbsoluteLevelIndex() const = 0;
    /// The controller's test mode: landed candies stay dynamic.
    virtual bool DontFinishLevel() const = 0;
    /// The controller's index into the dispensers' fixed burst sizes.
    virtual int LimitIndex() const = 0;

    /// The registered context of the live engine, or nullptr.
    static ILevelContext* Current();
    /// Registers `context` (nullptr clears); it is not owned and must outlive its registration.
    static void Set(ILevelContext* context);
};

}  // namespace game
