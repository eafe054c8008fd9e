#pragma once
#include <memory>

#include "game/content/Catalogue.h"

namespace engine {
class Template;
}

namespace game {

/// The templates of the catalogue's items. This is the one place where the physical shapes
/// and the visual models are put on them.
class ItemTemplates {
public:
    /// A candy body of a kind: tag "Candy", a Candy with its title and button colours, a MeshColor.
    static std::unique_ptr<engine::Template> MakeCandy(const CandyKind& kind);
    /// A jar model: its JarDefinition (capacity and glass values) and the lid anchor "LeadSpawn".
    static std::unique_ptr<engine::Template> MakeJar(const JarModel& jar);
    /// A lid model, tinted by its MeshColor.
    static std::unique_ptr<engine::Template> MakeLid(const LidModel& lid);
    static std::unique_ptr<engine::Template> MakePodium(const PodiumModel& podium);
    static std::unique_ptr<engine::Template> MakeBackground(const BackgroundModel& background);
    /// The dispenser of the ring (tag "Dispencer").
    static std::unique_ptr<engine::Template> MakeDispenser();
};

}  // namespace game
