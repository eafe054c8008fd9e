#pragma once
#include <cstdint>

// Internal to engine/render: which GL context GPU objects belong to, so objects made for a
// context that is gone are remade instead of used.
namespace engine::gpu {

/// Identity of the GL context current on this thread (0 when none is known).
std::uintptr_t CurrentContext();

}  // namespace engine::gpu
