#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CandySenzor;
class JarDefinition;

/// The jar being filled: shows the level's jar model and lid, draws guide lines on the glass
/// in early levels, counts the candies that land in it and makes them kinematic after a while.
class BottleController : public engine::Component {
public:
    /// Guide lines are drawn only below this absolute level index.
    static constexpr int MAX_LEVEL_WITH_LINES = 10;

    /// Declared, not used.
    int maxCount = 100;
    /// Offset of the lowered position of the jar model parent.
    float distanceDown = 1.0f;
    /// Parent of the jar model.
    engine::Ref<engine::Transform> jarTrsRef;
    engine::Ref<CandySenzor> candySensor;
    /// Declared, not used.
    bool bottleMovesByWeight = false;
    /// Seconds before a landed candy becomes kinematic.
    float timeCandyAlive = 1.0f;
    engine::Color glassLinesColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Awake() override;

    /// Shows jar model `modelIndex` of the level set (none when outside the list) with its guide lines.
    void ShowJarModel(int modelIndex);
    /// Shows lid `modelIndex` of the level set in lid colour `colorIndex`, on the jar's lid anchor.
    void ShowLeadModel(int modelIndex, int colorIndex);
    /// The JarDefinition of the current jar model, or nullptr.
    JarDefinition* GetJarDef() const;
    engine::GameObject* GetJar() const { return _oldJarModel.get(); }
    engine::GameObject* GetCap() const { return _oldCapModel.get(); }
    static int FindNextIndex(int i) { return i + 1; }

    /// Candies that have entered, counted once per entry.
    float candiesCount() const { return _candies; }
    const std::vector<engine::Ref<engine::Collider>>& candiesList() const { return _candiesList; }

private:
    void OnNewCandy(engine::Collider* candy);
    void OnCandyLeft(engine::Collider* candy);
    void DrawGuideLines(JarDefinition& def);
    void FitSensor(engine::GameObject& jarModel);
    engine::Routine MakeKinematicCo(engine::Ref<engine::Collider> candy, float delay);

    float _candies = 0;
    glm::vec3 _positionStart{0.0f}, _positionEnd{0.0f}, _lastPos{0.0f};
    engine::Ref<engine::GameObject> _oldJarModel;
    engine::Ref<engine::GameObject> _oldCapModel;
    std::vector<engine::Ref<engine::Collider>> _candiesList;
    // Entries minus exits per candy: one that bounced out is not stopped in the air.
    std::unordered_map<std::uint64_t, int> _inside;
};

}  // namespace game
