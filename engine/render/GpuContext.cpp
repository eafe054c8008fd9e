/*
 * Reports the EGL context current on the calling thread and turns a pair of GLSL sources into a
 * linked program. BuildProgram runs both stages through CompileStage, links them and returns a
 * program name that the caller then owns. A failure in a stage or in the link is logged, whatever
 * was created is deleted, and 0 comes back.
 */
#include "engine/render/GpuContext.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include "engine/core/Log.h"

namespace engine::gpu {

std::uintptr_t CurrentContext() {
    // SDL's offscreen and Android backends use EGL; a GLX window reports no EGL context,
    // in which case every object simply counts as belonging to the one context.
    return reinterpret_cast<std::uintptr_t>(eglGetCurrentContext());
}

namespace {
GLuint CompileStage(GLenum type, const char* src, const std::string& name) {
    GLuint s = glCreateShader(type);
    // With null lengths GL reads src up to its terminating zero.
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("Shader {0} ({1}) does not compile: {2}", name,
                   type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

unsigned int BuildProgram(const char* vertexSource, const char* fragmentSource, const std::string& name) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages were compiled before this test, so one call can log the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps an attached shader alive until its program is deleted, so the names can be given up
    // here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("Shader {0} does not link: {1}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace engine::gpu
