/*
 * Stores fixed layout sizes that LayoutUtility reads beside those of the object's other
 * components. Each field starts at -1, and a negative value is passed over, so setting one size
 * leaves the rest to the other components.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

/// Overrides the sizes layout groups give an object; -1 leaves a size to the others.
class LayoutElement : public Component, public ILayoutElement {
public:
    /// Layout groups skip this object entirely.
    bool ignoreLayout() const { return ignoreLayout_; }
    // Takes effect only while this component is enabled; a disabled one no longer keeps its object
    // out of the layout.
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    void SetMinWidth(float v) { minWidth_ = v; }
    void SetMinHeight(float v) { minHeight_ = v; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    // Beats the default priority of 0, so a preferred width of 80 set here wins even over a sprite
    // 200 wide.
    int layoutPriority() const override { return 1; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace engine
