#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/GraphicsContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A sub-mesh casts when its material is lit and opaque (no material draws lit and opaque).
bool SubMeshCasts(const MeshRenderer& r, std::size_t subMesh) {
    const auto& mats = r.SharedMaterials();
    if (mats.empty()) return true;
    const Material* m = mats[std::min(subMesh, mats.size() - 1)].get();
    return !m || (m->Shader() == ShaderKind::Lit && !m->Transparent());
}

bool Casts(const MeshRenderer& r, std::uint32_t layerMask) {
    if (!r.CastShadows() || !r.GetMesh()) return false;
    if (!((layerMask >> static_cast<unsigned>(r.GetSceneObject().Layer())) & 1u)) return false;
    for (std::size_t s = 0; s < r.GetMesh()->SubMeshes().size(); ++s)
        if (SubMeshCasts(r, s)) return true;
    return false;
}

// Negative when the matrix mirrors (an odd number of negative scales).
float Determinant3(const Mat4& a) {
    return a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[2][1] * a.m[1][2]) -
           a.m[1][0] * (a.m[0][1] * a.m[2][2] - a.m[2][1] * a.m[0][2]) +
           a.m[2][0] * (a.m[0][1] * a.m[1][2] - a.m[1][1] * a.m[0][2]);
}

}  // namespace

ShadowMap::~ShadowMap() {
    if (_contextId == 0 || _contextId != GraphicsContext::CurrentId()) return;  // freed with its context
    glDeleteFramebuffers(1, &_fbo);
    glDeleteTextures(1, &_depth);
    glDeleteProgram(_program);
}

bool ShadowMap::Ensure() {
    const std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return false;
    if (ctx == _contextId) return _fbo != 0;
    _contextId = ctx;
    _program = render::LinkProgram(shaders::SHADOW_VS, shaders::SHADOW_FS, "", "shadow depth");
    _modelLoc = glGetUniformLocation(_program, "uModel");
    _viewProjLoc = glGetUniformLocation(_program, "uViewProj");
    glGenTextures(1, &_depth);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering with a compare mode gives each lookup the share of the four nearest
    // texels that are lit: the first step of soft edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("render: this device cannot draw a shadow map (status " + std::to_string(status) +
                     "); shadows are off");
        glDeleteFramebuffers(1, &_fbo);
        _fbo = 0;
    }
    return _fbo != 0;
}

bool ShadowMap::Render(const Camera& camera, const Quat& lightRotation, float distance,
                       const std::vector<MeshRenderer*>& renderers, int& drawCalls) {
    if (!Ensure()) return false;
    const Transform& ct = camera.GetTransform();
    const float reach = std::min(distance, camera.FarClipPlane());
    _fit = ShadowFit::Around(ct.Position(), ct.Rotation(), camera.FieldOfView(), camera.Aspect(),
                             camera.NearClipPlane(), reach, lightRotation, SIZE);
    const std::uint32_t mask = camera.CullingMask();
    // Only what can throw a shadow into the part of the view that gets shadows: the box's square
    // also holds much that is out of view (behind the camera, say).
    const Frustum view(Mat4::Perspective(camera.FieldOfView(), camera.Aspect(), camera.NearClipPlane(),
                                         std::max(reach, camera.NearClipPlane() + 0.01f)) *
                       camera.WorldToCameraMatrix());
    const Vec3 lightDir = lightRotation * Vec3::Forward();
    _casters.clear();
    for (MeshRenderer* r : renderers) {
        if (!Casts(*r, mask)) continue;
        Vec3 centre;
        float radius = 0.0f;
        r->WorldBounds(centre, radius);
        if (!_fit.MayCast(centre, radius) || !view.SweptSphereVisible(centre, radius, lightDir)) continue;
        _fit.ReachCaster(_fit.ToLight(centre).z - radius);
        _casters.push_back(r);
    }
    if (_casters.empty()) return false;
    // A little room on both ends so depths at the very ends still compare.
    _fit.nearZ -= 0.5f;
    _fit.farZ += 0.5f;
    const Mat4 viewProj = _fit.WorldToClip();
    _worldToMap = _fit.WorldToMap();

    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, SIZE, SIZE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The faces turned to the light cast (as on screen, a mirrored object's winding turns over).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Pushed away from the light by their slope: a surface at a steep angle to the light would
    // otherwise shade itself in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(_program);
    glUniformMatrix4fv(_viewProjLoc, 1, GL_FALSE, viewProj.Data());
    for (MeshRenderer* r : _casters) {
        const Mesh& mesh = *r->GetMesh();
        if (!mesh.Bind()) continue;
        const Mat4 model = r->GetTransform().LocalToWorldMatrix();
        glUniformMatrix4fv(_modelLoc, 1, GL_FALSE, model.Data());
        glFrontFace(Determinant3(model) < 0.0f ? GL_CCW : GL_CW);
        const auto& subs = mesh.SubMeshes();
        for (std::size_t s = 0; s < subs.size(); ++s) {
            if (!SubMeshCasts(*r, s)) continue;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(subs[s].indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(subs[s].firstIndex) *
                                                   sizeof(std::uint32_t)));
            ++drawCalls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
