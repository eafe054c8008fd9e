#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

/// Shapes a candy kind can have; the collider is always a sphere, capsule or box.
enum class CandyShape : int { Round = 0, Lentil = 1, Cube = 2, Star = 3, Heart = 4, Bean = 5 };
/// Styles of lid models.
enum class LidShape : int { Flat = 0, Dome = 1, Knob = 2, Cork = 3, Screw = 4, Crown = 5 };
/// Styles of podiums.
enum class PodiumShape : int { Round = 0, Square = 1, Stepped = 2, Star = 3, Flower = 4, Hexagon = 5 };
/// Backdrop patterns behind the scene.
enum class BackgroundPattern : int { Plain = 0, Dots = 1, Stripes = 2, Stars = 3, Hearts = 4, Waves = 5 };

/// One point of a lathe profile: distance from the axis and height, in world units.
struct ProfilePoint {
    float radius = 0;
    float height = 0;
};

/// A jar the player fills. Units are world units: jars stand about 2.5 to 3.5 tall,
/// 0.8 to 1.2 in radius, so that `candiesTotal` candies fill them to the neck.
struct JarModel {
    std::string title;
    /// Outer surface from the bottom centre to the rim, bottom first.
    std::vector<ProfilePoint> profile;
    float wallThickness = 0.06f;
    /// Candies that fill the jar: the level's capacity.
    int candiesTotal = 190;
    // Glass shader values.
    float meshHeight = 3.0f;
    float thickness = 0.05f;
    float horizontalLimit = 0.9f;
    float depthLimit = 0.0f;
    bool invertDepthLimit = false;
    /// Where the lid sits, in the jar's local space.
    glm::vec3 lidAnchor{0, 3.0f, 0};
};

struct LidModel {
    std::string title;
    LidShape shape = LidShape::Flat;
    float radius = 0.8f;
    float height = 0.3f;
};

/// A kind of candy: what it looks like and how its dispenser button is coloured.
struct CandyKind {
    std::string title;
    glm::vec4 meshColor{1};
    glm::vec4 buttonColor{1};
    glm::vec4 textColor{1};
    glm::vec4 labelColor{1};
    CandyShape shape = CandyShape::Round;
    /// Largest extent of the candy in world units (about 0.28 to 0.36).
    float size = 0.32f;
};

struct PodiumModel {
    std::string title;
    PodiumShape shape = PodiumShape::Round;
    float radius = 1.6f;
    float height = 0.4f;
    glm::vec4 color{1};
    glm::vec4 secondaryColor{1};
};

struct BackgroundModel {
    std::string title;
    glm::vec4 topColor{1};
    glm::vec4 bottomColor{1};
    BackgroundPattern pattern = BackgroundPattern::Plain;
    glm::vec4 patternColor{1, 1, 1, 0.2f};
};

struct LidColor {
    std::string title;
    glm::vec4 color{1};
};

/// Everything the items of the game are made from, as authored in content/catalogue.json.
struct Catalogue {
    std::vector<JarModel> jars;
    std::vector<LidModel> lids;
    std::vector<CandyKind> candies;
    std::vector<PodiumModel> podiums;
    std::vector<BackgroundModel> backgrounds;
    std::vector<LidColor> lidColors;
};

}  // namespace game
