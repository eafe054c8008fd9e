/*
 * Pushes two fixed colours into whichever camera and graphics are assigned, once at start and
 * again on each later call to Apply.
 */
#include "game/gameplay/ColorFinalEffect.h"

#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace game {

void ColorFinalEffect::Start() {
    Apply();
}

void ColorFinalEffect::Apply() {
    if (cameraRender) cameraRender->backgroundColor = colorForeground;
    for (const auto& g : renderBackgroundImages)
        if (g) g->SetColor(colorForeground);
    if (finalBackgroundImage) finalBackgroundImage->SetColor(colorBackground);
}

}  // namespace game
