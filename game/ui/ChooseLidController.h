#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
}  // namespace engine

namespace game {

class BottleController;
class ModelIcon;
class UIPager;
struct Level;

/// The lid choice: pages through a few unlocked lids (the level's own always among them, at a
/// random place), shows the paged lid on the bottle itself, and paints it with the palette.
/// Choices are announced on onLidModelChanged and onLidColorChanged.
class ChooseLidController : public engine::Component {
public:
    static constexpr int MAX_NUMBER_OF_ICONS = 6;

    engine::Ref<UIPager> pager;
    /// Lid item indices offered, one per page.
    std::vector<int> lidsIndices;
    /// The bottle that wears the paged lid.
    engine::Ref<BottleController> bottle;
    /// Icon places, one per possible page; the unused ones hide.
    std::vector<engine::Ref<ModelIcon>> icons;
    /// Button i shows palette colour i.
    std::vector<engine::Ref<engine::Image>> colorButtonImages;
    /// Shown on the icon of the lid on the bottle and on the button of its colour only, so the
    /// player sees what is chosen; either list may be empty.
    std::vector<engine::Ref<engine::GameObject>> iconMarks;
    std::vector<engine::Ref<engine::GameObject>> colorMarks;

    void SetLevel(const Level& level) { _level = &level; }
    void OnValueChanged(int page);
    void OnIconChosen(int iconIndex);
    void ChangeColor(int buttonIndex);
    /// Takes the chooser's lid off view (the level end puts the chosen lid on for good).
    void Hide();
    int selectedPage() const { return _previousPage; }
    int selectedColor() const { return _color; }
    /// Page of a lid item, or -1.
    int PageOf(int lid) const;

    void Start() override;

private:
    engine::Routine StartCo();
    void BuildOffer();
    void MarkChoice();
    const Level* _level = nullptr;
    int _previousPage = 0;
    int _color = 0;
    bool _hidden = false;
};

}  // namespace game
