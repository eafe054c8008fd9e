#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "game/content/Catalogue.h"

namespace game {

/// The shape of a dispenser, shared by its colliders and its model. Local space of the
/// dispenser root: the outlet (bottom of the tube) at the origin, the dispenser above it on +y,
/// its face (the handle) towards +z. From the bottom: the tube, the funnel cone, a straight
/// collar where falling candies appear, and the glass body holding the decorative stack.
struct DispenserGeometry {
    // Hierarchy names, found by path ("Root/FUNNEL/COL-MID").
    static constexpr const char* kRoot = "Root";
    static constexpr const char* kBody = "Body";
    static constexpr const char* kTube = "Tube";  // under Body
    static constexpr const char* kFunnelGroup = "FUNNEL";
    static constexpr const char* kFunnel = "Funnel";      // under FUNNEL: the model
    static constexpr const char* kColBottom = "COL-BOT";  // tube wall
    static constexpr const char* kColMiddle = "COL-MID";  // cone
    static constexpr const char* kColTop = "COL-TOP";     // collar
    // Root/Body itself carries the glass wall above the collar, which keeps candies that a
    // crowded burst throws upwards inside.
    static constexpr const char* kHandle = "Handle";          // under Root
    static constexpr const char* kSpawnPoint = "SpawnPoint";  // under Root
    static constexpr const char* kCandies = "Candies";        // under Body: the CandySpawner

    /// Inner radius of the outlet tube: room for almost three candies side by side.
    float tubeRadius = 0.45f;
    float tubeHeight = 0.5f;
    float funnelTopRadius = 1.0f;
    float funnelHeight = 0.8f;
    float collarHeight = 0.9f;
    float bodyRadius = 1.0f;
    float bodyHeight = 1.8f;
    /// Glass thickness of the model; colliders are the inner surfaces.
    float wall = 0.05f;
    /// Scatter of falling candies around the spawn point: they stay inside the collar, with room
    /// enough that a burst does not burst apart.
    float spawnScatter = 0.5f;
    /// Decorative stack: ring radius, spacing along a ring and rows.
    float stackRadius = 0.8f;
    float stackSpacing = 0.34f;
    int stackRows = 5;
    /// The handle's pivot on the face of the funnel, its length, and its angles about x.
    float handleLength = 0.9f;
    float handleStartAngle = 0.0f;
    float handleEndAngle = 35.0f;

    float funnelBottom() const { return tubeHeight; }
    float collarBottom() const { return tubeHeight + funnelHeight; }
    float bodyBottom() const { return collarBottom() + collarHeight; }
    float top() const { return bodyBottom() + bodyHeight; }
    glm::vec3 spawnPoint() const { return {0, collarBottom() + collarHeight * 0.4f, 0}; }
    glm::vec3 handlePivot() const {
        return {0, collarBottom() + collarHeight * 0.5f, funnelTopRadius + wall + 0.05f};
    }
    /// Where the stack's first row stands, in the body.
    glm::vec3 stackBase() const { return {0, bodyBottom() + stackSpacing * 0.5f, 0}; }

    /// Inner surfaces as lathe profiles (bottom first) for colliders and models alike.
    std::vector<ProfilePoint> tubeProfile() const { return {{tubeRadius, 0.0f}, {tubeRadius, tubeHeight}}; }
    std::vector<ProfilePoint> funnelProfile() const {
        return {{tubeRadius, funnelBottom()}, {funnelTopRadius, collarBottom()}};
    }
    std::vector<ProfilePoint> collarProfile() const {
        return {{funnelTopRadius, collarBottom()}, {funnelTopRadius, bodyBottom()}};
    }
    std::vector<ProfilePoint> bodyProfile() const {
        return {{bodyRadius, bodyBottom()}, {bodyRadius, top()}};
    }
};

}  // namespace game
