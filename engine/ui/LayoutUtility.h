#pragma once

namespace engine {

class GameObject;
class RectTransform;

/// Reads the sizes an object offers to layouts (from its ILayoutElement components).
class LayoutUtility {
public:
    /// Minimum size along axis 0 (width) or 1 (height); 0 when nobody says.
    static float GetMinSize(const RectTransform* rt, int axis);
    /// Preferred size, at least the minimum.
    static float GetPreferredSize(const RectTransform* rt, int axis);
    /// Share of the leftover space; 0 when nobody says.
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    /// False for objects a LayoutElement marks `ignoreLayout`.
    static bool TakesPartInLayout(const GameObject* go);
    /// Runs every enabled size fitter and layout group in the subtree, top down.
    static void LayoutTree(GameObject* root);
};

}  // namespace engine
