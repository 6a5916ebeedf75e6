/*
 * Turns GLSL bodies into a linked program for the current GL context. LinkProgram sends both
 * bodies through CompileStage, links the results and drops the stage objects. Errors are logged,
 * not returned, and the caller owns the program and must delete it.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/platform/GraphicsContext.h"
#include "engine/runtime/Log.h"

namespace engine::render {

static GLuint CompileStage(GLenum type, const char* defines, const char* body, const char* what) {
    const char* version =
        GraphicsContext::IsEs() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // GLSL requires the version line first, so this order is fixed. The parts are joined with
    // nothing between them: non-empty `defines` must end in a newline.
    const char* parts[3] = {version, defines, body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("render: the ") + what + " shader does not compile: " + log);
    }
    return s;
}

GLuint LinkProgram(const char* vertexBody, const char* fragmentBody, const char* defines, const char* what) {
    GLuint v = CompileStage(GL_VERTEX_SHADER, defines, vertexBody, what);
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, defines, fragmentBody, what);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The stages are still attached, so GL only marks them and frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("render: the ") + what + " shader does not link: " + log);
    }
    return p;
}

}  // namespace engine::render
