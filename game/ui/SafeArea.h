#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// Fits a panel into the screen part free of notches and rounded corners.
class SafeArea : public engine::Component {
public:
    /// The platform's safe area in pixels (bottom-left origin).
    engine::Rect GetSafeArea() const;
    /// Applies the safe area when it changed.
    void Refresh();
    /// Applies the safe area whatever it was.
    void ForceRefresh();
    void ApplySafeArea(const engine::Rect& r);

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::RectTransform> _panel;
    engine::Rect _lastSafeArea{0, 0, 0, 0};
};

}  // namespace game
