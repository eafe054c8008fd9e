#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "game/content/Catalogue.h"

namespace engine {
class Collider;
class GameObject;
class PhysicsMaterial;
struct CollisionMesh;
}  // namespace engine

namespace game {

/// The collider of a candy kind. Always a sphere, a capsule or a box: hull and multi-sphere
/// contacts cost several times more, and a jar holds hundreds of candies.
struct CandyColliderShape {
    enum class Type { Sphere, Capsule, Box };
    Type type = Type::Sphere;
    float radius = 0.16f;
    /// Capsule: total height along `direction` (0 x, 1 y, 2 z).
    float height = 0.0f;
    int direction = 0;
    /// Box: full size.
    glm::vec3 size{0.0f};
};

/// An axis-aligned box in some object's local space.
struct LocalBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
};

/// The physical shapes of the catalogue's items, built from the same descriptions the models
/// are drawn from: candy kinds and jar lathe profiles.
class PhysicsShapes {
public:
    /// Name of the jar model child whose disabled box describes the room inside the glass.
    static constexpr const char* kSensorVolume = "SensorVolume";
    /// Segments around a lathe for colliders; the glass is smooth enough at this count.
    static constexpr int kLatheSegments = 24;

    /// The collider shape of a kind, from its shape and its largest extent `size`.
    static CandyColliderShape CandyCollider(const CandyKind& kind);
    /// Puts that collider on a candy object (no body: falling candies get one from the spawner).
    static engine::Collider* AddCandyCollider(engine::GameObject& candy, const CandyKind& kind);
    /// The physical side of a candy template: its collider and the collision sound relay.
    static void AddCandyPhysics(engine::GameObject& candy, const CandyKind& kind);
    /// The surface of emitted candies, one shared instance per engine.
    static std::shared_ptr<engine::PhysicsMaterial> CandyMaterial();
    /// The dispensers' inner walls: slick, so a funnel full of candies keeps flowing.
    static std::shared_ptr<engine::PhysicsMaterial> DispenserMaterial();

    /// The inner glass surface: the outer profile moved in by the wall thickness, bottom first.
    static std::vector<ProfilePoint> InnerProfile(const JarModel& jar);
    /// Triangles of a profile turned about the y axis (an open shell: wall and bottom disc).
    static std::shared_ptr<engine::CollisionMesh> LatheMesh(const std::vector<ProfilePoint>& profile,
                                                            int segments = kLatheSegments);
    /// The glass collider mesh of a jar, its inner surface; one shared instance per jar model.
    static std::shared_ptr<const engine::CollisionMesh> JarGlassMesh(const JarModel& jar);
    /// The box inside the glass, from the inner bottom to the rim, as wide as the widest
    /// inside; the bottle's sensor takes it.
    static LocalBox JarInterior(const JarModel& jar);
    /// Puts the glass collider (static, concave) on a jar model's root, and the disabled
    /// "SensorVolume" box as its child.
    static void AddJarGlass(engine::GameObject& jarRoot, const JarModel& jar);
    /// Volume inside the glass up to `height`, cubic units.
    static float InnerVolume(const JarModel& jar, float height);
};

}  // namespace game
