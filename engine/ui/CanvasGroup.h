#pragma once
#include "engine/anim/AnimTargets.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

/// Fades, disables or lets input through a whole subtree of the interface. Groups nest: the
/// alpha multiplies, and a subtree is interactable / blocks rays only if every enclosing
/// group up to one with `ignoreParentGroups` says so.
class CanvasGroup : public Component, public IAnimAlpha {
public:
    /// Opacity multiplier for everything below, 0..1.
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    /// False makes buttons, toggles and sliders below ignore presses.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    /// False lets pointer rays pass through everything below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    /// True stops the inheritance from groups above this one.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    /// Product of the alphas of the enabled groups on `go` and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    /// False when an enabled group on `go` or an ancestor is not interactable.
    static bool IsInteractable(const GameObject* go);
    /// False when an enabled group on `go` or an ancestor does not block rays.
    static bool BlocksRaycasts(const GameObject* go);

    float animAlpha() const override { return alpha_; }
    void SetAnimAlpha(float a) override { SetAlpha(a); }
    int animAlphaPriority() const override { return 10; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
