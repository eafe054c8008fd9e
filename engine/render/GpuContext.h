#pragma once
#include <cstdint>
#include <string>

// For the engine's GL code (renderer and interface): which GL context GPU objects belong to,
// so objects made for a context that is gone are remade instead of used; building programs.
namespace engine::gpu {

/// Identity of the GL context current on this thread (0 when none is known).
std::uintptr_t CurrentContext();

/// Compiles and links a GL program from GLSL ES sources; 0, with one error line naming
/// `name`, when either stage does not compile or the program does not link.
unsigned int BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name);

}  // namespace engine::gpu
