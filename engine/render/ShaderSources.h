#pragma once

// The GLSL ES 3.00 sources of the built-in shaders (internal to engine/render).
namespace engine::shader_sources {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kGlassVertex;
extern const char* const kGlassFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kTextFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kCopyVertex;
extern const char* const kCopyFragment;
extern const char* const kShadeFragment;

}  // namespace engine::shader_sources
