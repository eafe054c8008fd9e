#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

/// An on/off switch: a click flips it; `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Raised with the new value whenever it changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* g);

    void Awake() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
