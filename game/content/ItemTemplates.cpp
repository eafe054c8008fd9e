/*
 * Turns catalogue entries into engine::Template objects, each made of a title and a builder
 * function that fills the root object it is handed. The builders add tags and gameplay components
 * themselves and leave colliders and meshes to the PhysicsShapes, DispenserTemplate and *Models
 * helpers. Order matters for the jar and the dispenser, where a later step looks up by name an
 * object that an earlier step made.
 */
#include "game/content/ItemTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/Transform.h"
#include "game/content/DispenserGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/content/BackgroundModels.h"
#include "game/content/ButtonModels.h"
#include "game/content/CandyModels.h"
#include "game/content/DispenserModels.h"
#include "game/content/DispenserTemplate.h"
#include "game/content/JarModels.h"
#include "game/content/LidModels.h"
#include "game/content/PhysicsShapes.h"
#include "game/content/PodiumModels.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/JarDefinition.h"
#include "game/gameplay/MeshColor.h"

namespace game {

// Each template gets what the game logic reads here, then its physical shapes
// (PhysicsShapes, DispenserTemplate) and its look (the *Models builders).

std::unique_ptr<engine::Template> ItemTemplates::MakeCandy(const CandyKind& kind) {
    // The builder captures its own copy of the kind, so it does not depend on how long the
    // caller's reference lives. The other item templates do the same.
    return std::make_unique<engine::Template>(kind.title, [kind](engine::GameObject& root) {
        root.SetTag("Candy");
        auto* candy = root.AddComponent<Candy>();
        candy->title = kind.title;
        candy->textColor = kind.textColor;
        candy->labelColor = kind.labelColor;
        candy->buttonColor = kind.buttonColor;
        // The sprite is chosen by shape alone, so two kinds that differ only in colour ask for the
        // same one.
        candy->shapeSprite = ButtonModels::ShapeSprite(kind.shape);
        // The body's tint is separate from the text, label and button colours stored on Candy
        // above.
        root.AddComponent<MeshColor>()->color = kind.meshColor;
        PhysicsShapes::AddCandyPhysics(root, kind);
        CandyModels::Build(root, kind);
    });
}

std::unique_ptr<engine::Template> ItemTemplates::MakeJar(const JarModel& jar) {
    return std::make_unique<engine::Template>(jar.title, [jar](engine::GameObject& root) {
        root.SetTag("Jar");
        // The anchor has to exist before JarModels::Build runs. Build looks it up by this name and
        // reparents it, so the transform stored in leadSpawnTrs stays the one the jar really uses.
        // If Build ran first it would make an anchor of its own, and the one made here would be a
        // second object that does not follow the lid animator.
        auto* anchor = engine::GameObject::Create(JarModels::kLidAnchor, root.transform());
        anchor->transform()->SetLocalPosition(jar.lidAnchor);
        auto* definition = root.AddComponent<JarDefinition>();
        definition->leadSpawnTrs = anchor->transform();
        definition->candiesTotal = jar.candiesTotal;
        definition->meshHeight = jar.meshHeight;
        definition->thickness = jar.thickness;
        definition->horizontalLimit = jar.horizontalLimit;
        definition->depthLimit = jar.depthLimit;
        definition->invertDepthLimit = jar.invertDepthLimit;
        PhysicsShapes::AddJarGlass(root, jar);
        JarModels::Build(root, jar);  // moves the anchor under the lid animator object
    });
}

std::unique_ptr<engine::Template> ItemTemplates::MakeLid(const LidModel& lid) {
    return std::make_unique<engine::Template>(lid.title, [lid](engine::GameObject& root) {
        // No colour is taken from the catalogue entry: the lid starts from this value, and
        // whatever sets MeshColor later decides its tint.
        root.AddComponent<MeshColor>()->color = engine::Color(1.0f);
        LidModels::Build(root, lid);
    });
}

std::unique_ptr<engine::Template> ItemTemplates::MakePodium(const PodiumModel& podium) {
    // A podium gets no tag, collider or gameplay component here; whatever it has comes from
    // PodiumModels::Build. Backgrounds are handled the same way.
    return std::make_unique<engine::Template>(
        podium.title, [podium](engine::GameObject& root) { PodiumModels::Build(root, podium); });
}

std::unique_ptr<engine::Template> ItemTemplates::MakeBackground(const BackgroundModel& background) {
    return std::make_unique<engine::Template>(background.title, [background](engine::GameObject& root) {
        BackgroundModels::Build(root, background);
    });
}

std::unique_ptr<engine::Template> ItemTemplates::MakeDispenser() {
    return std::make_unique<engine::Template>("Dispenser", [](engine::GameObject& root) {
        // Must come first: the Find below looks for an object of the hierarchy built here. If that
        // object is not found, the dispenser is still made but gets no Animator.
        DispenserTemplate::Build(root);  // tag "Dispencer", its hierarchy, colliders and spawner
        DispenserModels::Build(root);
        // "isIn": the dispenser drops in when its level starts and rises out when it is won.
        if (engine::Transform* inner = root.transform()->Find(DispenserGeometry::kRoot))
            inner->gameObject()->AddComponent<engine::Animator>()->SetController(
                engine::AnimatorControllers::IsIn());
    });
}

}  // namespace game
