#pragma once
// The physics world's record of what it put into Bullet, shared by the world's parts.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

/// World placement of a transform, read from its cached matrix: walking the parents for the
/// rotation and the scale costs more when a turning ring moves hundreds of colliders.
struct WorldPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

inline WorldPose PoseOf(const Transform* t) {
    const glm::mat4& m = t->localToWorldMatrix();
    WorldPose w;
    w.position = glm::vec3(m[3]);
    const glm::vec3 s(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                      glm::length(glm::vec3(m[2])));
    if (std::min({s.x, s.y, s.z}) < 1e-12f || glm::determinant(glm::mat3(m)) < 0) {
        w.rotation = t->rotation();  // mirrored or flat: the slow way keeps the signs
        w.scale = t->lossyScale();
        return w;
    }
    w.rotation = glm::normalize(
        glm::quat_cast(glm::mat3(glm::vec3(m[0]) / s.x, glm::vec3(m[1]) / s.y, glm::vec3(m[2]) / s.z)));
    w.scale = s;
    return w;
}

inline bool ScaleChanged(const glm::vec3& now, const glm::vec3& built) {
    return MaxAbs(now - built) > 1e-5f * std::max(1.0f, MaxAbs(built));
}

struct Entry;

/// Hands Bullet the pose of a kinematic body and takes back the pose of a dynamic one.
struct BodyMotionState final : btMotionState {
    Entry* entry = nullptr;
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override;
};

/// One Bullet collision object: a body with its colliders, or one static collider.
struct Entry {
    enum class Kind : std::uint8_t { Static, Body };
    Kind kind = Kind::Static;
    std::uint32_t serial = 0;
    Rigidbody* body = nullptr;      // Body
    Rigidbody* attached = nullptr;  // Static: a trigger on a body's object follows the body
    std::vector<Collider*> colliders;
    std::vector<Entry*> attachedTriggers;  // Body: its trigger entries
    Transform* transform = nullptr;
    GameObject* go = nullptr;
    std::uint64_t version = 0;
    int layer = 0;
    bool trigger = false;
    bool kinematic = false;
    bool inWorld = false;
    // Out of Bullet's world because its layer touches nothing: only ray casts look for it,
    // so moving it (scenery carried by a moving parent, hundreds at a time) costs no broadphase
    // work.
    bool parked = false;
    bool dirty = false;
    bool compound = false;  // a body of several shapes (or one moved off its centre)
    glm::vec3 scale{1.0f};
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
    std::vector<std::shared_ptr<btCollisionShape>> shapes;  // held; `shape` is the root
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<BodyMotionState> motion;
    int index = -1;  // position in PhysicsWorld::Impl::entries

    btRigidBody* rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool isFixed() const { return kind == Kind::Static || kinematic; }
    bool hasBody() const { return kind == Kind::Body || attached != nullptr; }
    Rigidbody* ownerBody() const { return kind == Kind::Body ? body : attached; }
    Collider* ColliderAt(int child) const {
        if (colliders.empty()) return nullptr;
        if (kind == Kind::Body && child >= 0 && child < static_cast<int>(colliders.size()))
            return colliders[child];
        return colliders.front();
    }
};

using Entries = std::vector<std::unique_ptr<Entry>>;

inline Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine::bullet
