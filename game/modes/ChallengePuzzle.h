#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace game {

/// One challenge puzzle as authored in content/challenges: a flat board in the x-y plane
/// (world units, y up) with walls, sliding pins, candy spawners above and jars below.
struct ChallengePuzzle {
    struct Jar {
        /// Index into the catalogue's jars.
        int model = 0;
        /// Centre of the jar's base.
        glm::vec2 position{0.0f};
    };
    /// One candy kind bound for one jar.
    struct Entity {
        /// Index into the catalogue's candy kinds.
        int candy = 0;
        /// Share of the target jar's capacity this entity fills, 0..1.
        float count = 1.0f;
        /// Position of the target jar in `jars`.
        int jar = 0;
    };
    struct Spawner {
        int entity = 0;
        glm::vec2 position{0.0f};
        /// Share of the entity's candies this spawner makes.
        float ratio = 1.0f;
        /// Width of the block the candies start in; rows grow upwards from `position`.
        float width = 1.0f;
    };
    /// A solid bar from one point to another.
    struct Wall {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        float thickness = 0.25f;
    };
    /// A bar that slides along its own length; its handle sits at the end it is pulled by.
    struct Pin {
        /// Centre of the bar at rest.
        glm::vec2 position{0.0f};
        float length = 2.0f;
        /// Direction of the bar, degrees counter-clockwise from +x; the handle is on the +x end.
        float angle = 0.0f;
        /// Limits of the slide along the bar, from the rest position.
        float minSlide = 0.0f;
        float maxSlide = 0.0f;
        float speed = 1.0f;
    };
    /// One drag of a stored play: pin `pin` is pulled by `by` along its bar, starting `at`
    /// seconds after the level started and lasting `seconds`.
    struct Drag {
        int pin = 0;
        float at = 0.0f;
        float by = 0.0f;
        float seconds = 0.5f;
    };

    /// The file it came from, for messages.
    std::string file;
    std::string title;
    std::vector<Jar> jars;
    std::vector<Entity> entities;
    std::vector<Spawner> spawners;
    std::vector<Wall> walls;
    std::vector<Pin> pins;
    /// A play that wins.
    std::vector<Drag> solution;
    /// A play that loses; empty when every order of pulls wins.
    std::vector<Drag> wrong;

    bool isSorting() const { return jars.size() > 1; }
};

}  // namespace game
