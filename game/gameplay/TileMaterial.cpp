#include "game/gameplay/TileMaterial.h"

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace game {

void TileMaterial::Start() {
    Refresh();
}

void TileMaterial::Refresh() {
    if (!_propertyBlockTop) _propertyBlockTop = std::make_shared<engine::MaterialPropertyBlock>();
    _propertyBlockTop->SetColor("_ColorForeground", colorForeground);
    _propertyBlockTop->SetColor("_ColorBackground", colorBackground);
    if (top) top->SetPropertyBlock(*_propertyBlockTop);
    // The bottom block is made but left empty, as the tile's authors had it.
    if (!_propertyBlockBottom) _propertyBlockBottom = std::make_shared<engine::MaterialPropertyBlock>();
}

}  // namespace game
