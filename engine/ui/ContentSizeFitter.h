#pragma once
#include "engine/core/Component.h"

namespace engine {

/// Sizes its own rectangle to the preferred (or minimum) size of its content.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    /// Applies the fit; the interface system calls this each frame before the layout groups.
    void Fit();
};

}  // namespace engine
