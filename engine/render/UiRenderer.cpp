/*
 * Draws a canvas's quads in one pass, with a shader that picks sprite, rounded shape or glyph per
 * quad from a vertex value. Draw saves the GL state, has Prepare make the GPU objects if the
 * context is new, grows the buffers, uploads the changed vertices, issues the runs in order and
 * restores the state. The uploaded version and count describe what the vertex buffer holds, so
 * whatever replaces that buffer or its storage must reset the version to 0. Callers must pass a
 * new version when vertices change, or the old ones are drawn again.
 */
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/platform/GraphicsContext.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// The attribute locations must match the indices set up in Prepare. aParams carries p0, p1 and p2
// of UiVertex, whose meaning depends on aMode. vMode is flat, so it reaches the pixels without
// being interpolated.
const char* const UI_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aColor2;
layout(location = 6) in vec3 aParams;
layout(location = 7) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vColor2;
out vec3 vParams;
flat out float vMode;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vColor2 = aColor2;
    vParams = aParams;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// One shader for everything on a canvas so that runs break only where the texture changes:
// sprites (colour times texture), rounded panels worked out per pixel (their texture read is
// ignored) and glyphs from a distance-field atlas (outline and weight by moving the edge).
// Radial fills are geometry (made by the Image), not shader work.
const char* const UI_FS = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec4 vColor2;
in vec3 vParams;
flat in float vMode;
out vec4 oColor;

void main() {
    // Written without branches: on a software rasteriser every path of a branch is run for
    // every pixel anyway, so one texture read and two short sums are the cheapest form.
    vec4 tex = texture(uTex, vUv);
    float glyph = step(1.5, vMode);
    float shape = step(0.5, vMode) - glyph;

    // Shape: distance to a rounded rectangle, a border inside it, a soft edge outside.
    float radius = min(vParams.x, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + vec2(radius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float aa = max(fwidth(d), 1e-4);
    float w = aa + vParams.z;
    float cover = 1.0 - smoothstep(-0.5 * w, 0.5 * w, d);
    float inner = vParams.y > 0.0 ? 1.0 - smoothstep(-0.5 * aa, 0.5 * aa, d + vParams.y) : 1.0;
    vec4 shapeColor = mix(vColor2, vColor, inner);
    shapeColor.a *= cover;

    // Glyph: the atlas alpha is the distance field; weight and outline move the edge.
    float edge = 0.5 - vParams.x;
    float gaa = max(fwidth(tex.a), 1e-4) * 0.75 + vParams.z;
    float fillCover = smoothstep(edge - gaa, edge + gaa, tex.a);
    float outer = edge - vParams.y;
    float outCover = vParams.y > 0.0 ? smoothstep(outer - gaa, outer + gaa, tex.a) : fillCover;
    vec4 glyphColor = vParams.y > 0.0 ? mix(vColor2, vColor, fillCover) : vColor;
    glyphColor.a *= outCover;

    vec4 c = vColor * tex;
    c = mix(c, shapeColor, shape);
    c = mix(c, glyphColor, glyph);
    if (c.a <= 0.001) discard;
    oColor = c;
}
)";

// The GL state a UI draw changes, read before and put back after.
struct SavedState {
    GLint program = 0, vao = 0, arrayBuffer = 0, texture = 0, activeTexture = GL_TEXTURE0;
    GLboolean depthTest = GL_FALSE, blend = GL_FALSE, cull = GL_FALSE, stencil = GL_FALSE, scissor = GL_FALSE;
    GLboolean depthMask = GL_TRUE;
    GLint srcRgb = GL_ONE, dstRgb = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    GLint eqRgb = GL_FUNC_ADD, eqAlpha = GL_FUNC_ADD;

    // Reading the texture binding needs a known unit, so unit 0 is made active after the caller's
    // active unit has been noted. It stays active afterwards, which means later texture binds in
    // Prepare and Draw touch the one binding that is saved.
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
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
    // Expects unit 0 to be active still: the saved texture goes back there first, and then the
    // caller's own unit is selected. The index buffer binding needs no entry of its own because it
    // belongs to the vertex array object.
    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        Set(GL_DEPTH_TEST, depthTest);
        Set(GL_BLEND, blend);
        Set(GL_CULL_FACE, cull);
        Set(GL_STENCIL_TEST, stencil);
        Set(GL_SCISSOR_TEST, scissor);
        glDepthMask(depthMask);
        glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb),
                            static_cast<GLenum>(srcAlpha), static_cast<GLenum>(dstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqAlpha));
    }
};

}  // namespace

// Everything tied to one GL context, kept together so that a context change drops the names and
// the buffer sizes at once. Sizes that outlived their buffers would make Draw skip allocating the
// new ones.
struct UiRenderer::Gpu {
    std::uint64_t contextId = 0;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, white = 0;
    GLint matrixLocation = -1, textureLocation = -1;
    std::size_t vertexCapacity = 0;  // vertices the buffer holds
    std::size_t quadIndices = 0;     // quads the index buffer covers
    std::vector<std::uint32_t> indexScratch;
};

// Defined here, as the destructor is, because Gpu is an incomplete type in the header and the
// unique_ptr needs the full one to delete it.
UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    Release();
}

// Also forgets what was uploaded, so the next Draw sends all vertices again. Does nothing when no
// GPU objects were made.
void UiRenderer::Release() {
    if (!_gpu) return;
    // Names of a context that is gone went with it; only the current context's are deleted.
    if (_gpu->contextId != 0 && _gpu->contextId == GraphicsContext::CurrentId()) {
        glDeleteProgram(_gpu->program);
        glDeleteVertexArrays(1, &_gpu->vao);
        glDeleteBuffers(1, &_gpu->vbo);
        glDeleteBuffers(1, &_gpu->ibo);
        glDeleteTextures(1, &_gpu->white);
    }
    _gpu.reset();
    _uploadedVersion = 0;
    _uploadedCount = 0;
}

// Cheap when the context is unchanged. Otherwise it starts over with empty buffers, which Draw
// then sizes. It changes the program-independent bindings of the vertex array, array buffer and
// texture, so Draw saves the state before calling it.
void UiRenderer::Prepare(std::uint64_t contextId) {
    if (_gpu && _gpu->contextId == contextId) return;
    Release();
    _gpu = std::make_unique<Gpu>();
    Gpu& g = *_gpu;
    g.contextId = contextId;
    g.program = render::LinkProgram(UI_VS, UI_FS, "", "UI");
    g.matrixLocation = glGetUniformLocation(g.program, "uMatrix");
    g.textureLocation = glGetUniformLocation(g.program, "uTex");
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Bound while the vertex array is bound, so the array remembers it. Draw relies on this:
    // binding the vertex array brings the index buffer back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const GLsizei stride = sizeof(UiVertex);
    auto attrib = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x));
    attrib(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u));
    attrib(2, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, lx));
    attrib(3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, hw));
    // Normalised: bytes 0 to 255 reach the shader as 0.0 to 1.0.
    attrib(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r));
    attrib(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r2));
    attrib(6, 3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, p0));
    // Not normalised, so the UiShade values arrive as 0.0, 1.0 and 2.0. The shader compares them
    // with 0.5 and 1.5: 1 gives shape 1 and glyph 0, 2 gives shape 0 and glyph 1, and 0 leaves
    // both at 0 for a plain textured quad.
    attrib(7, 1, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(UiVertex, shade));
    glBindVertexArray(0);

    // Stands in for a missing texture: colour times white is the colour itself.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.white);
    glBindTexture(GL_TEXTURE_2D, g.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    _uploadedVersion = 0;
    _uploadedCount = 0;
}

void UiRenderer::Draw(std::span<const UiVertex> vertices, std::uint64_t version, std::size_t dirtyFrom,
                      std::size_t dirtyTo, std::span<const UiDrawRun> runs, const Mat4& toClip) {
    // Cleared before the early return, so a Draw that does nothing reports zeros and not the
    // previous frame's numbers.
    _lastDrawCalls = 0;
    _lastUploaded = 0;
    const std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0 || vertices.empty() || runs.empty()) return;
    // Must come before Prepare, which changes bindings itself. Nothing restores the state
    // automatically: a return added below this line has to call Restore first.
    const SavedState saved;
    Prepare(ctx);
    Gpu& g = *_gpu;
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);

    const std::size_t count = vertices.size();
    // Whole quads only; with 10 vertices there are 2 quads, and the last 2 vertices are uploaded
    // but not drawn.
    const std::size_t quads = count / 4;
    if (quads > g.quadIndices) {
        // Every quad is two triangles over its four corners; the pattern only ever grows.
        std::size_t want = std::max<std::size_t>(quads, g.quadIndices * 3 / 2 + 64);
        g.indexScratch.resize(want * 6);
        for (std::size_t q = 0; q < want; ++q) {
            auto b = static_cast<std::uint32_t>(q * 4);
            std::uint32_t* i = &g.indexScratch[q * 6];
            // Both triangles share the diagonal from the first corner to the third. Quad 2 starts
            // at vertex 8 and gives 8, 9, 10 and 8, 10, 11.
            i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
        }
        // Goes into g.ibo through the vertex array bound above. The pattern doesn't depend on the
        // vertices, so it stays valid when they change.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.indexScratch.size() * sizeof(std::uint32_t)),
                     g.indexScratch.data(), GL_STATIC_DRAW);
        g.indexScratch.clear();
        g.indexScratch.shrink_to_fit();
        g.quadIndices = want;
    }
    if (count > g.vertexCapacity) {
        g.vertexCapacity = std::max(count, g.vertexCapacity * 3 / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertexCapacity * sizeof(UiVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
        // The new storage has no contents, so a partial upload would leave the rest undefined.
        // Version 0 forces a full one.
        _uploadedVersion = 0;
    }
    // 0 stands for nothing uploaded, so a caller that passes version 0 gets a full upload on every
    // Draw.
    if (version != _uploadedVersion || _uploadedVersion == 0) {
        std::size_t from = 0, to = count;
        // The dirty range is used just when the buffer already holds the same number of vertices;
        // otherwise everything is sent. For [8, 12) that is 4 vertices, 240 bytes from byte 480.
        if (_uploadedVersion != 0 && count == _uploadedCount) {
            from = std::min(dirtyFrom, count);
            // Keeps the range inside the vertices and turns a reversed one into an empty one. An
            // empty range uploads nothing, yet the new version is still recorded.
            to = std::min(std::max(dirtyTo, from), count);
        }
        if (to > from)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * sizeof(UiVertex)),
                            static_cast<GLsizeiptr>((to - from) * sizeof(UiVertex)), vertices.data() + from);
        _lastUploaded = to - from;
        _uploadedVersion = version;
        _uploadedCount = count;
    }

    // Quads cover one another purely by draw order, and both windings are visible, so mirrored
    // quads still show.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Alpha has its own source factor of one so that coverage adds up in a transparent target: a
    // quad of alpha 0.5 over alpha 0 leaves 0.5, where the colour factor would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program);
    glUniformMatrix4fv(g.matrixLocation, 1, GL_FALSE, toClip.Data());
    glUniform1i(g.textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    // A value no run's texture is expected to have, so the first run drawn binds its texture.
    GLuint bound = ~0u;
    for (const UiDrawRun& run : runs) {
        // A run that reaches past the last whole quad is skipped entirely, not shortened: with 10
        // quads, first 8 and count 3 ends at 11 and is not drawn.
        if (run.quadCount == 0 || run.firstQuad + run.quadCount > quads) continue;
        // May upload the texture on first use. That binds it on unit 0, which is active here and
        // restored at the end.
        GLuint tex = run.texture ? run.texture->GlTexture() : 0;
        if (tex == 0) tex = g.white;
        if (tex != bound) {
            glBindTexture(GL_TEXTURE_2D, tex);
            bound = tex;
        }
        // The offset is in bytes: a run starting at quad 3 begins 3 * 6 * 4 = 72 bytes into the
        // index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(run.firstQuad) * 6 *
                                                     sizeof(std::uint32_t)));
        ++_lastDrawCalls;
    }
    saved.Restore();
}

}  // namespace engine
