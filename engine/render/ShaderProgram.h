#pragma once

// Inside engine/render only: compiles the GLSL bodies of Shaders.h (and the small overlay
// shaders) with the version line of the current context.
#include <epoxy/gl.h>

namespace engine::render {

/// Compiles and links a program from vertex and fragment bodies, each preceded by `defines`.
/// Compile and link errors are logged with `what` naming the program; the program is returned
/// either way (drawing with a broken one draws nothing).
GLuint LinkProgram(const char* vertexBody, const char* fragmentBody, const char* defines, const char* what);

}  // namespace engine::render
