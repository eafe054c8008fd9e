/*
 * Builds simple physics objects, logs the contacts they receive and condenses their final poses
 * into one number. A test places boxes, floors and balls, steps the engine, then reads the
 * recorder's strings or compares hashes from two runs to see whether the simulation repeated
 * exactly.
 */
#include "tests/support/PhysicsTest.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace test {

void ContactRecorder::OnTriggerEnter(engine::Collider* other) {
    events.push_back("enter:" + other->name());
}

void ContactRecorder::OnTriggerExit(engine::Collider* other) {
    events.push_back("exit:" + other->name());
}

void ContactRecorder::OnCollisionEnter(const engine::Collision& collision) {
    events.push_back("hit:" + collision.collider->name());
}

// Matches the whole string, so "enter:Ball" does not count "enter:Ball2".
int ContactRecorder::Count(std::string_view event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

engine::GameObject* PhysicsTest::MakeBox(const std::string& name, const glm::vec3& position,
                                         const glm::vec3& size, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    // No Rigidbody is added, which is what leaves the box static.
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

engine::GameObject* PhysicsTest::MakeFloor(float top) {
    // The box is placed by its centre and is 1 thick, so the centre lies 0.5 below the surface: a
    // top of 2 puts it at 1.5.
    return MakeBox("Floor", {0, top - 0.5f, 0}, {40, 1, 40});
}

engine::GameObject* PhysicsTest::MakeBall(const std::string& name, const glm::vec3& position, float radius,
                                          bool kinematic) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(kinematic);
    return go;
}

engine::Rigidbody* PhysicsTest::BodyOf(engine::GameObject* go) const {
    return go->GetComponent<engine::Rigidbody>();
}

// Feeds seven floats per object into one running hash, so the list must have the same order in
// both runs. An empty list returns the starting value.
std::uint64_t PhysicsTest::HashPoses(const std::vector<engine::GameObject*>& objects) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](float f) {
        std::uint32_t bits;
        // Copies the raw bits, so no tolerance applies: even 0.0 and -0.0 hash differently.
        std::memcpy(&bits, &f, sizeof bits);
        // Shifts take the lowest byte first whatever the machine's byte order; 1.0f, which is
        // 0x3F800000, goes in as 00, 00, 80, 3F.
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    for (auto* go : objects) {
        const glm::vec3 p = go->transform()->position();
        const glm::quat q = go->transform()->rotation();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
    }
    return h;
}

}  // namespace test
