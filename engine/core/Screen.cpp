/*
 * Reads the screen's size, safe area, density and graphics flag from the current engine's
 * ScreenState, which callers can also change through state.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

ScreenState& Screen::state() {
    return Engine::Current().Get<ScreenState>();
}
int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
Rect Screen::safeArea() {
    return state().safeArea;
}
float Screen::dpi() {
    return state().dpi;
}
bool Screen::graphicsAvailable() {
    return state().graphicsAvailable;
}

}  // namespace engine
