/*
 * Offers physics settings and queries as static calls, each forwarded to the current PhysicsWorld,
 * so callers need not hold a world themselves and no state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

glm::vec3 Physics::gravity() {
    return PhysicsWorld::Current().gravity();
}

void Physics::SetGravity(const glm::vec3& g) {
    PhysicsWorld::Current().SetGravity(g);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask) {
    return PhysicsWorld::Current().Raycast(ray, hitInfo, maxDistance, layerMask);
}

// For callers that only need a yes or no: the hit details go into a local and are dropped.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
