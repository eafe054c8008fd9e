/*
 * Assembles the bottle from an empty jar slot, a trigger box that catches landed candies and a
 * wide trigger slab far below, then hands the slot and the sensor to the controller on the root.
 */
#include "game/content/BottleTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/CandyDestroyer.h"
#include "game/gameplay/CandySenzor.h"

namespace game {

void BottleTemplate::Build(engine::GameObject& root) {
    auto* jarRef = engine::GameObject::Create(kJarRef, root.transform());

    auto* sensorObject = engine::GameObject::Create(kSensor, root.transform());
    auto* box = sensorObject->AddComponent<engine::BoxCollider>();
    // Until a jar model is shown, room for the largest jar.
    box->SetCenter({0, 1.8f, 0});
    // Centred at 1.8 and 3.5 high, the box reaches from 0.05 to 3.55 above the base.
    box->SetSize({2.4f, 3.5f, 2.4f});
    box->SetIsTrigger(true);
    auto* sensor = sensorObject->AddComponent<CandySenzor>();
    sensor->destroyOnEnter = true;

    auto* kill = engine::GameObject::Create(kKillZone, root.transform());
    // The slab is 1 high, so the extra 0.5 puts its top, not its centre, at -kKillDepth.
    kill->transform()->SetLocalPosition({0, -kKillDepth - 0.5f, 0});
    auto* killBox = kill->AddComponent<engine::BoxCollider>();
    killBox->SetSize({60, 1, 60});
    killBox->SetIsTrigger(true);
    kill->AddComponent<CandyDestroyer>();

    // The controller comes last, since its fields point at objects made above.
    auto* bottle = root.AddComponent<BottleController>();
    bottle->jarTrsRef = jarRef->transform();
    bottle->candySensor = sensor;
}

}  // namespace game
