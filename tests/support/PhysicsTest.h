#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineTest.h"

namespace engine {
class Rigidbody;
}

namespace test {

/// Records the physics callbacks its object receives, as "enter:Other", "exit:Other",
/// "hit:Other" in arrival order.
class ContactRecorder : public engine::Component {
public:
    std::vector<std::string> events;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    /// Number of recorded events equal to `event` ("enter:Ball").
    int Count(std::string_view event) const;
};

/// A headless engine with helpers to build small physics scenes and simulate them.
class PhysicsTest : public EngineTest {
protected:
    engine::PhysicsWorld& world() { return engine::PhysicsWorld::Current(); }
    /// A static box; `size` is its full size.
    engine::GameObject* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                engine::Transform* parent = nullptr);
    /// A 40 x 1 x 40 static floor whose top is at height `top`.
    engine::GameObject* MakeFloor(float top = 0.0f);
    /// A ball with a body (dynamic unless `kinematic`).
    engine::GameObject* MakeBall(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                                 bool kinematic = false);
    engine::Rigidbody* BodyOf(engine::GameObject* go) const;
    /// Runs frames for `seconds` of game time.
    void Simulate(float seconds) { StepSeconds(seconds); }
    /// Order-sensitive hash of the objects' world positions and rotations, bit for bit.
    static std::uint64_t HashPoses(const std::vector<engine::GameObject*>& objects);
};

}  // namespace test
