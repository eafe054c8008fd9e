#include "engine/render/GpuContext.h"

#include <EGL/egl.h>

namespace engine::gpu {

std::uintptr_t CurrentContext() {
    // SDL's offscreen and Android backends use EGL; a GLX window reports no EGL context,
    // in which case every object simply counts as belonging to the one context.
    return reinterpret_cast<std::uintptr_t>(eglGetCurrentContext());
}

}  // namespace engine::gpu
