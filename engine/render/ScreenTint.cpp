#include "engine/render/ScreenTint.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/platform/GraphicsContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderProgram.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

// One triangle that covers the whole clip square; no vertex buffer, the corners come from the
// vertex index. Kept GLES 3.0 compatible like the other shaders.
const char* const TINT_VS = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const TINT_FS = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// The state the tint changes, read before drawing and put back after.
struct SavedState {
    GLint program = 0, vao = 0;
    GLboolean depthTest = GL_FALSE, blend = GL_FALSE, cull = GL_FALSE, stencil = GL_FALSE, scissor = GL_FALSE;
    GLint srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    GLint eqRgb = GL_FUNC_ADD, eqAlpha = GL_FUNC_ADD;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqAlpha);
    }
    static void Set(GLenum cap, GLboolean on) {
        if (on)
            glEnable(cap);
        else
            glDisable(cap);
    }
    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_BLEND, blend);
        Set(GL_CULL_FACE, cull);
        Set(GL_STENCIL_TEST, stencil);
        Set(GL_SCISSOR_TEST, scissor);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                            static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqAlpha));
    }
};

}  // namespace

ScreenTint::~ScreenTint() {
    Release();
}

void ScreenTint::SetColour(Rgba colour) {
    // Written so that a NaN alpha also ends as 0: nothing shown rather than garbage.
    colour.a = colour.a > 0.0f ? std::min(colour.a, 1.0f) : 0.0f;
    _colour = colour;
}

void ScreenTint::Release() {
    // Names of a context that is gone went with it; only the current context's are deleted.
    if (_contextId != 0 && _contextId == GraphicsContext::CurrentId()) {
        glDeleteProgram(_program);
        glDeleteVertexArrays(1, &_vao);
    }
    _contextId = 0;
    _program = 0;
    _vao = 0;
    _colourLocation = -1;
}

void ScreenTint::Prepare(std::uint64_t contextId) {
    if (_contextId == contextId) return;
    Release();
    _program = render::LinkProgram(TINT_VS, TINT_FS, "", "screen tint");
    _colourLocation = glGetUniformLocation(_program, "uColor");
    // Core profiles draw nothing without a vertex array bound, even an empty one.
    glGenVertexArrays(1, &_vao);
    _contextId = contextId;
}

void ScreenTint::DrawOverlay(int width, int height) {
    if (!IsVisible() || width <= 0 || height <= 0) return;
    const std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return;
    Prepare(ctx);

    const SavedState saved;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform4f(_colourLocation, _colour.r, _colour.g, _colour.b, _colour.a);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    saved.Restore();
    if (Engine::HasCurrent())
        if (RenderSystem* render = Engine::Current().FindSystem<RenderSystem>()) render->CountDraws(1, 1);
}

}  // namespace engine
