/*
 * Draws a whole frame with OpenGL from lists of registered cameras, mesh renderers, lights,
 * particle effects and outlines, held as plain pointers. OnRender builds the shaders when the
 * context is new, sorts the cameras, draws each one and then lets the overlays paint on the
 * screen. A camera goes through a fixed order: shadow map, target, clear, opaque meshes, outlines,
 * transparent meshes, particles. These steps share GL state, so each relies on what the one before
 * left set. RenderSettings at the end reads and writes the SceneLook that the drawing uses.
 */
#include "engine/render/RenderSystem.h"

#include <chrono>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/GraphicsContext.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MultisampleTarget.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

void SetColor(GLint loc, const Rgba& c) {
    glUniform4f(loc, c.r, c.g, c.b, c.a);
}

// Matrices are indexed m[column][row], the layout glUniformMatrix4fv takes without transposing.
Mat4 Transposed(const Mat4& a) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            r.m[c][k] = a.m[k][c];
    return r;
}

// Negative when the matrix mirrors (an odd number of negative scales).
float Determinant3(const Mat4& a) {
    // A scale of (-1, 1, 1) gives -1, while (-1, -1, 1) gives 1, since two mirrorings make a
    // rotation and leave the winding alone.
    return a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[2][1] * a.m[1][2]) -
           a.m[1][0] * (a.m[0][1] * a.m[2][2] - a.m[2][1] * a.m[0][2]) +
           a.m[2][0] * (a.m[0][1] * a.m[1][2] - a.m[1][1] * a.m[0][2]);
}

// Desktop GL can switch a multisampled screen's samples off and on; GLES keeps them as made.
void SetScreenSamplesOn(bool on) {
#if defined(GL_MULTISAMPLE)
    if (GraphicsContext::IsEs()) return;
    if (on)
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
#else
    (void)on;
#endif
}

// Layer n is bit n of the mask: with mask 5 (binary 101) layers 0 and 2 pass. Layers must lie in 0
// to 31, as a wider shift is undefined.
bool OnLayer(const Component& c, std::uint32_t mask) {
    return (mask >> static_cast<unsigned>(c.GetSceneObject().Layer())) & 1u;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    // An item not in the list is ignored, so a component can remove itself on disable and again on
    // destruction.
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

/// The compiled shaders and the few shared buffers of one GL context.
class GpuPrograms {
  public:
    static constexpr GLint SHADOW_UNIT = 1;
    // The uniform locations of one shader variant. A uniform the variant lacks has location -1,
    // which glUniform calls ignore, so DrawItemNow can set most of them without asking which
    // variant is in use.
    struct Surface {
        GLuint program = 0;
        GLint model, viewProj, normalMat, color, color2, tex, useTex, lightDir, lightColor, ambient,
            cameraPos, fogColor, fog, time, shadowMap, worldToShadow, shadow;
    };
    Surface surfaces[4];  // lit, unlit, water, and lit with shadows
    GLuint sky = 0;
    GLint skyInv, skyTop, skyHorizon, skyBottom, skyExponent;
    GLuint particle = 0;
    GLint particleViewProj;
    GLuint outline = 0;
    GLint outlineModel, outlineViewProj, outlineCenter, outlineHalf, outlineWidth, outlineColor;
    GLuint emptyVao = 0, particleVao = 0, particleVbo = 0;
    std::size_t particleCapacity = 0;
    std::uint64_t contextId = 0;
    /// Stencil bits of the screen's framebuffer (outlines need them).
    int screenStencilBits = 0;
    /// Samples per pixel of the screen's own framebuffer (0 or 1: none).
    int screenSamples = 0;
    /// Where the cameras draw the screen's picture when the screen itself has no samples.
    MultisampleTarget screenMultisample;
    /// Whether that picture can be resolved onto this screen (its colour format must match).
    bool screenTakesMultisample = false;

    explicit GpuPrograms(std::uint64_t ctx) : contextId(ctx) {
        // The order here is the index DrawItemNow picks by: 0 lit, 1 unlit, 2 water, 3 lit with
        // shadows.
        const char* defines[4] = {"#define LIT 1\n", "#define UNLIT 1\n", "#define WATER 1\n",
                                  "#define LIT 1\n#define SHADOWS 1\n"};
        for (int i = 0; i < 4; ++i) {
            Surface& s = surfaces[i];
            s.program = render::LinkProgram(shaders::MESH_VS, shaders::SURFACE_FS, defines[i], "surface");
            s.model = glGetUniformLocation(s.program, "uModel");
            s.viewProj = glGetUniformLocation(s.program, "uViewProj");
            s.normalMat = glGetUniformLocation(s.program, "uNormalMat");
            s.color = glGetUniformLocation(s.program, "uColor");
            s.color2 = glGetUniformLocation(s.program, "uColor2");
            s.tex = glGetUniformLocation(s.program, "uTex");
            s.useTex = glGetUniformLocation(s.program, "uUseTex");
            s.lightDir = glGetUniformLocation(s.program, "uLightDir");
            s.lightColor = glGetUniformLocation(s.program, "uLightColor");
            s.ambient = glGetUniformLocation(s.program, "uAmbient");
            s.cameraPos = glGetUniformLocation(s.program, "uCameraPos");
            s.fogColor = glGetUniformLocation(s.program, "uFogColor");
            s.fog = glGetUniformLocation(s.program, "uFog");
            s.time = glGetUniformLocation(s.program, "uTime");
            s.shadowMap = glGetUniformLocation(s.program, "uShadowMap");
            s.worldToShadow = glGetUniformLocation(s.program, "uWorldToShadow");
            s.shadow = glGetUniformLocation(s.program, "uShadow");
            // The shadow map always sits on texture unit 1 (unit 0 is the material's texture).
            glUseProgram(s.program);
            glUniform1i(s.shadowMap, SHADOW_UNIT);
        }
        glUseProgram(0);
        sky = render::LinkProgram(shaders::SKY_VS, shaders::SKY_FS, "", "sky");
        skyInv = glGetUniformLocation(sky, "uInvViewProj");
        skyTop = glGetUniformLocation(sky, "uTop");
        skyHorizon = glGetUniformLocation(sky, "uHorizon");
        skyBottom = glGetUniformLocation(sky, "uBottom");
        skyExponent = glGetUniformLocation(sky, "uExponent");
        particle = render::LinkProgram(shaders::PARTICLE_VS, shaders::PARTICLE_FS, "", "particle");
        particleViewProj = glGetUniformLocation(particle, "uViewProj");
        outline = render::LinkProgram(shaders::OUTLINE_VS, shaders::OUTLINE_FS, "", "outline");
        outlineModel = glGetUniformLocation(outline, "uModel");
        outlineViewProj = glGetUniformLocation(outline, "uViewProj");
        outlineCenter = glGetUniformLocation(outline, "uCenterNdc");
        outlineHalf = glGetUniformLocation(outline, "uHalfViewport");
        outlineWidth = glGetUniformLocation(outline, "uWidthPx");
        outlineColor = glGetUniformLocation(outline, "uColor");
        glGenVertexArrays(1, &emptyVao);
        glGenVertexArrays(1, &particleVao);
        glGenBuffers(1, &particleVbo);
        glBindVertexArray(particleVao);
        // glVertexAttribPointer records the buffer bound at that moment, so the buffer must be
        // bound before the attributes are described.
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
        // Nine floats per vertex, 36 bytes: position at 0, texture coordinates at 12, colour at
        // 20. DrawParticles has to write them in this very order.
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glBindVertexArray(0);
        GLint bits = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
        screenStencilBits = bits;
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        screenSamples = samples;
        if (screenSamples < 2) {
            // A multisampled picture resolves only onto a screen of the very same colour format;
            // one pixel tells before a whole frame could be lost (the frame paints over it).
            for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
            }
            // Older errors were drained above, in at most 8 tries, so that an error found after
            // the trial resolve belongs to this trial. If no multisampled buffer can be made, the
            // flag stays false.
            if (screenMultisample.Bind(1, 1, 4, GL_RGBA8, 0)) {
                glClear(GL_COLOR_BUFFER_BIT);
                screenMultisample.ResolveTo(0);
                screenTakesMultisample = glGetError() == GL_NO_ERROR;
                if (!screenTakesMultisample)
                    Log::Warning(
                        "render: the screen cannot take a multisampled picture; edges are not smoothed");
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        if (bits == 0) Log::Warning("render: the screen has no stencil buffer; outlines are not drawn");
    }

    ~GpuPrograms() {
        if (contextId != GraphicsContext::CurrentId()) return;  // freed with its context
        for (Surface& s : surfaces)
            glDeleteProgram(s.program);
        glDeleteProgram(sky);
        glDeleteProgram(particle);
        glDeleteProgram(outline);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &particleVao);
        glDeleteBuffers(1, &particleVbo);
    }
};

RenderSystem::RenderSystem(Engine& engine) : _engine(engine), _shadowMap(std::make_unique<ShadowMap>()) {
    RegisterRenderTypes();  // also keeps the registrations linked into every program that draws
    // Stands in where a renderer has no material or an empty slot; _defaultSky does so while no
    // skybox is set.
    _defaultMaterial = std::make_shared<Material>(ShaderKind::Lit, Rgba(0.8f, 0.8f, 0.8f));
    _defaultSky = std::make_shared<Material>(ShaderKind::Sky);
}

// Defined here because destroying the owned GpuPrograms needs its full type, which is defined
// above.
RenderSystem::~RenderSystem() = default;

// Pointers are not owned, and a second Add of the same camera changes nothing, so it is not drawn
// twice. The other Add methods keep the same rule.
void RenderSystem::Add(Camera& c) {
    if (std::find(_cameras.begin(), _cameras.end(), &c) == _cameras.end()) _cameras.push_back(&c);
}
void RenderSystem::Remove(Camera& c) {
    Erase(_cameras, &c);
}
void RenderSystem::Add(MeshRenderer& r) {
    if (std::find(_renderers.begin(), _renderers.end(), &r) == _renderers.end()) _renderers.push_back(&r);
}
void RenderSystem::Remove(MeshRenderer& r) {
    Erase(_renderers, &r);
}
void RenderSystem::Add(Light& l) {
    if (std::find(_lights.begin(), _lights.end(), &l) == _lights.end()) _lights.push_back(&l);
}
void RenderSystem::Remove(Light& l) {
    Erase(_lights, &l);
}
void RenderSystem::Add(ParticleEffect& p) {
    if (std::find(_particles.begin(), _particles.end(), &p) == _particles.end()) _particles.push_back(&p);
}
void RenderSystem::Remove(ParticleEffect& p) {
    Erase(_particles, &p);
}
void RenderSystem::Add(Outline& o) {
    if (std::find(_outlines.begin(), _outlines.end(), &o) == _outlines.end()) _outlines.push_back(&o);
}
void RenderSystem::Remove(Outline& o) {
    Erase(_outlines, &o);
}

void RenderSystem::AddOverlayPass(IOverlayPass& pass) {
    if (std::find(_overlays.begin(), _overlays.end(), &pass) != _overlays.end()) return;
    _overlays.push_back(&pass);
    // Lower orders draw first and so end up underneath; equal orders keep the order of
    // registration. The order is read only when a pass is added, so a later change waits for the
    // next add.
    std::stable_sort(_overlays.begin(), _overlays.end(),
                     [](IOverlayPass* a, IOverlayPass* b) { return a->OverlayOrder() < b->OverlayOrder(); });
}
void RenderSystem::RemoveOverlayPass(IOverlayPass& pass) {
    Erase(_overlays, &pass);
}

void RenderSystem::WaitForGpu() {
    if (GraphicsContext::CurrentId() != 0) glFinish();
}

void RenderSystem::OnRender() {
    _stats = {};
    std::uint64_t ctx = GraphicsContext::CurrentId();
    if (ctx == 0) return;
    const auto started = std::chrono::steady_clock::now();
    // The old set is destroyed while the new context is current, so its destructor leaves the
    // numbers alone; by now they may name objects of the new context.
    if (!_gpu || _gpu->contextId != ctx) _gpu = std::make_unique<GpuPrograms>(ctx);

    // Cameras that fill a texture go first so the screen cameras can show their pictures.
    // (An insertion sort: stable, and unlike std::stable_sort it never allocates.)
    _sortedCameras.assign(_cameras.begin(), _cameras.end());
    // Texture cameras first, then rising depth: a texture camera of depth 5 and screen cameras of
    // 0 and -1 draw as texture, -1, 0, so the screen camera of greatest depth lands on top.
    auto before = [](const Camera* a, const Camera* b) {
        bool ta = a->TargetTexture() != nullptr, tb = b->TargetTexture() != nullptr;
        if (ta != tb) return ta;
        return a->Depth() < b->Depth();
    };
    for (std::size_t i = 1; i < _sortedCameras.size(); ++i)
        for (std::size_t j = i; j > 0 && before(_sortedCameras[j], _sortedCameras[j - 1]); --j)
            std::swap(_sortedCameras[j], _sortedCameras[j - 1]);
    bool screenCleared = false;
    // RenderCamera sets this when it draws into the shared multisampled picture. The screen
    // cameras of a frame ask for the same size and samples, so they add to one picture, which is
    // resolved once after the loop.
    _screenMultisampled = false;
    for (Camera* c : _sortedCameras) {
        if (!c->TargetTexture()) screenCleared = true;
        RenderCamera(*c);
    }
    if (_screenMultisampled) {
        // The cameras drew the screen's picture off screen with samples; it becomes the
        // screen's, and the overlays draw over it with a cleared depth and stencil as usual.
        _gpu->screenMultisample.ResolveTo(0);
        // The resolve copies colour alone. The clear works because RenderCamera left the depth and
        // stencil masks open.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // The cameras may have switched a multisampled screen's samples off (anti-aliasing off); the
    // overlays draw with the context's default.
    if (_gpu->screenSamples > 1) SetScreenSamplesOn(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::Width(), Screen::Height());
    if (!screenCleared) {
        // No camera draws the screen: show black, as a phone would, rather than stale memory.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (IOverlayPass* pass : _overlays) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::Width(), Screen::Height());
        pass->DrawOverlay(Screen::Width(), Screen::Height());
    }
    glBindVertexArray(0);
    // Waiting here makes the measured seconds include the GPU's work; otherwise they cover mostly
    // the time to issue the commands.
    if (_finishFrames) glFinish();
    _stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void RenderSystem::PrepareShadows(const Camera& camera) {
    // Zero means no shadows, and it is set first so that each early return leaves them off for
    // this camera.
    _shadowStrength = 0.0f;
    // The first light registered is the one that casts; DrawItemNow shades with the same one, so
    // shading and shadows agree.
    const Light* light = _lights.empty() ? nullptr : _lights.front();
    if (!light || light->ShadowStrength() <= 0.0f || _look.shadowDistance <= 0.0f) return;
    if (!_shadowMap->Render(camera, light->GetTransform().Rotation(), _look.shadowDistance, _renderers,
                            _stats.shadowDrawCalls))
        return;
    _shadowStrength = light->ShadowStrength();
    _shadowTexel = _shadowMap->Fit().texel;
}

void RenderSystem::RenderCamera(Camera& camera) {
    if (!_gpu) return;
    const int width = camera.PixelWidth(), height = camera.PixelHeight();
    // Runs before the target is bound, so that whatever framebuffer the shadow pass leaves bound
    // is replaced by the camera's own below.
    PrepareShadows(camera);
    const int samples = _look.antiAliasing;
    if (camera.TargetTexture()) {
        if (!camera.TargetTexture()->BindTarget(samples)) return;
    } else if (_gpu->screenSamples > 1) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SetScreenSamplesOn(samples > 1);
    } else if (samples > 1 && _gpu->screenTakesMultisample &&
               _gpu->screenMultisample.Bind(Screen::Width(), Screen::Height(), samples, GL_RGBA8, 24)) {
        _screenMultisampled = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ++_stats.cameras;
    glViewport(0, 0, width, height);
    // glClear obeys the write masks and the scissor rectangle, so whatever an overlay left behind
    // must be undone before the clears below.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glDisable(GL_SCISSOR_TEST);

    const Mat4 view = camera.WorldToCameraMatrix();
    const Mat4 proj = camera.ProjectionMatrix();
    const Mat4 viewProj = proj * view;
    switch (camera.ClearFlags()) {
        case CameraClear::Sky:
            // Colour is not cleared, as the sky is about to cover every pixel.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawSky(camera, view, proj);
            break;
        case CameraClear::SolidColor: {
            Rgba b = camera.BackgroundColor();
            glClearColor(b.r, b.g, b.b, b.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClear::DepthOnly:
            // The colours of the cameras drawn before stay, so this camera's objects appear on top
            // of them whatever their depth.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }

    // Gather what this camera sees.
    const Vec3 camPos = camera.GetTransform().Position();
    const std::uint32_t mask = camera.CullingMask();
    _opaque.clear();
    _transparent.clear();
    const Frustum frustum(viewProj);
    for (MeshRenderer* r : _renderers) {
        if (!r->GetMesh() || !OnLayer(*r, mask)) continue;
        {
            // Skip what lies wholly outside the view: a bounding sphere against the six planes.
            Vec3 centre;
            float radius = 0.0f;
            r->WorldBounds(centre, radius);
            if (!frustum.SphereVisible(centre, radius)) continue;
        }
        const auto& mats = r->SharedMaterials();
        const auto& subs = r->GetMesh()->SubMeshes();
        for (std::uint32_t s = 0; s < subs.size(); ++s) {
            // The last slot repeats: three sub-meshes with two materials use slots 0, 1 and 1.
            const Material* m =
                mats.empty() ? _defaultMaterial.get() : mats[std::min<std::size_t>(s, mats.size() - 1)].get();
            if (!m) m = _defaultMaterial.get();
            DrawItem item{r, m, s, 0.0f};
            if (m->Transparent()) {
                // Squared distance sorts the same as the true one and saves a root. It is taken to
                // the object's origin, so all its sub-meshes tie.
                item.distance = (r->GetTransform().Position() - camPos).SqrMagnitude();
                _transparent.push_back(item);
            } else {
                _opaque.push_back(item);
            }
        }
    }
    // Opaque sorted by shader to save program switches; transparent back to front.
    std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return static_cast<int>(a.material->Shader()) < static_cast<int>(b.material->Shader());
    });
    // The render queue decides first and distance only within one queue; squared distances 9 and 4
    // draw in that order, as blending needs what lies behind to be there already.
    std::sort(_transparent.begin(), _transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        return a.distance > b.distance;
    });

    // DrawSky leaves the depth test off, so it is switched on here for every clear mode.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes store triangles with cross(b - a, c - a) pointing out; in this left-handed space
    // those appear clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0 + GpuPrograms::SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, _shadowStrength > 0.0f ? _shadowMap->DepthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& item : _opaque)
        DrawItemNow(item, viewProj, camera);

    // After the opaque meshes, so they do not cover the outline, and before the blended ones,
    // which mix over it.
    DrawOutlines(camera, viewProj, width, height);

    glEnable(GL_BLEND);
    // Alpha is blended with its own factors so the target's coverage holds: 0.5 over an opaque
    // pixel gives 0.5 + 0.5 * 1 = 1, where the colour factors would give 0.25 + 0.5 = 0.75 and
    // leave a render texture partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones through the depth test but write no depth,
    // so they cannot hide each other.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : _transparent)
        DrawItemNow(item, viewProj, camera);

    DrawParticles(camera, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Unbound so that the next shadow pass does not draw into a texture still bound for sampling.
    glActiveTexture(GL_TEXTURE0 + GpuPrograms::SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (camera.TargetTexture()) camera.TargetTexture()->ResolveTarget();
}

void RenderSystem::DrawSky(Camera& camera, const Mat4& view, const Mat4& proj) {
    const Material* sky = _look.skybox ? _look.skybox.get() : _defaultSky.get();
    // Rotation only: the sky is infinitely far.
    Mat4 rot = view;
    // Column 3 holds the translation; without it the inverse turns screen positions into pure view
    // directions in world space.
    rot.m[3][0] = rot.m[3][1] = rot.m[3][2] = 0.0f;
    Mat4 inv = (proj * rot).Inverse();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(_gpu->sky);
    glUniformMatrix4fv(_gpu->skyInv, 1, GL_FALSE, inv.Data());
    SetColor(_gpu->skyTop, sky->GetColor("_TopColor"));
    SetColor(_gpu->skyHorizon, sky->GetColor("_HorizonColor"));
    SetColor(_gpu->skyBottom, sky->GetColor("_BottomColor"));
    glUniform1f(_gpu->skyExponent, sky->GetFloat("_Exponent", 0.6f));
    glBindVertexArray(_gpu->emptyVao);
    // Three vertices without any attributes: the vertex shader has to place them itself, yet a
    // vertex array must be bound for the draw.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_stats.drawCalls;
    _stats.triangles += 1;
    glDepthMask(GL_TRUE);
}

void RenderSystem::DrawItemNow(const DrawItem& item, const Mat4& viewProj, const Camera& camera) {
    const Material& m = *item.material;
    ShaderKind kind = m.Shader();
    if (kind == ShaderKind::Sky) return;  // sky materials are drawn as the background only
    const bool shadowed = kind == ShaderKind::Lit && _shadowStrength > 0.0f;
    // Only lit materials have a shadow variant, index 3; any kind that is neither lit nor unlit
    // falls to 2, the water one.
    GpuPrograms::Surface& s =
        _gpu->surfaces[shadowed ? 3 : (kind == ShaderKind::Lit ? 0 : (kind == ShaderKind::Unlit ? 1 : 2))];
    const Mesh& mesh = *item.renderer->GetMesh();
    if (!mesh.Bind()) return;
    glUseProgram(s.program);
    const Transform& t = item.renderer->GetTransform();
    Mat4 model = t.LocalToWorldMatrix();
    // The inverse transpose keeps normals at right angles under uneven scale: with scale (2, 1, 1)
    // a normal's x is multiplied by 0.5, not 2. The translation ends up outside the nine values
    // copied next.
    Mat4 normal = Transposed(model.Inverse());
    float n3[9] = {normal.m[0][0], normal.m[0][1], normal.m[0][2], normal.m[1][0], normal.m[1][1],
                   normal.m[1][2], normal.m[2][0], normal.m[2][1], normal.m[2][2]};
    glUniformMatrix4fv(s.model, 1, GL_FALSE, model.Data());
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, viewProj.Data());
    glUniformMatrix3fv(s.normalMat, 1, GL_FALSE, n3);
    SetColor(s.color, m.Color());
    SetColor(s.color2, m.GetColor("_ShallowColor"));
    std::uint32_t tex = m.MainTexture() ? m.MainTexture()->GlTexture() : 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(s.tex, 0);
    glUniform1f(s.useTex, tex ? 1.0f : 0.0f);

    Vec3 lightDir = Vec3(0.35f, -0.8f, 0.45f).Normalized();
    Rgba lightColor(1, 1, 1, 1);
    for (Light* l : _lights) {
        lightDir = l->GetTransform().Forward();
        lightColor = l->Color() * l->Intensity();
        break;
    }
    glUniform3f(s.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(s.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(s.ambient, _look.ambient.r, _look.ambient.g, _look.ambient.b);
    Vec3 cp = camera.GetTransform().Position();
    glUniform3f(s.cameraPos, cp.x, cp.y, cp.z);
    glUniform3f(s.fogColor, _look.fogColor.r, _look.fogColor.g, _look.fogColor.b);
    glUniform3f(s.fog, _look.fogStart, _look.fogEnd, _look.fog ? 1.0f : 0.0f);
    glUniform1f(s.time, static_cast<float>(_engine.GameTime()));
    if (shadowed) {
        const float d = _look.shadowDistance;
        // The shadows begin to fade at five sixths of the distance: 60 gives 50 to 60.
        glUniform4f(s.shadow, _shadowStrength, _shadowTexel, d * (5.0f / 6.0f), d);
        glUniformMatrix4fv(s.worldToShadow, 1, GL_FALSE, _shadowMap->WorldToMap().Data());
    }

    const Mesh::SubMesh& sub = mesh.SubMeshes()[item.subMesh];
    // A mirroring transform turns every triangle's winding over, so the side that counts as the
    // front turns with it; otherwise a mirrored object is culled from the side it shows.
    const bool mirrored = Determinant3(model) < 0.0f;
    if (mirrored) glFrontFace(GL_CCW);
    // With an index buffer bound, the last argument is a byte offset, not an address: firstIndex
    // 36 gives 36 * 4 = 144.
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * sizeof(std::uint32_t)));
    if (mirrored) glFrontFace(GL_CW);
    ++_stats.drawCalls;
    _stats.triangles += sub.indexCount / 3;
}

void RenderSystem::DrawOutlines(Camera& camera, const Mat4& viewProj, int width, int height) {
    if (_outlines.empty()) return;
    // Without a stencil the grown mesh would paint over its own object instead of around it.
    const auto& target = camera.TargetTexture();
    if (target ? target->DepthBits() < 24 : _gpu->screenStencilBits == 0) return;
    const std::uint32_t mask = camera.CullingMask();
    glUseProgram(_gpu->outline);
    glUniformMatrix4fv(_gpu->outlineViewProj, 1, GL_FALSE, viewProj.Data());
    // Device coordinates span 2 units, so half the viewport is the number of pixels in one unit:
    // at 1920 wide, 4 pixels are 4 / 960 of a unit.
    glUniform2f(_gpu->outlineHalf, width * 0.5f, height * 0.5f);
    glEnable(GL_STENCIL_TEST);
    // Both sides are drawn, so the silhouette is complete for open and mirrored meshes too.
    glDisable(GL_CULL_FACE);
    // Over everything: a locked target must read through the things in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (Outline* o : _outlines) {
        // Each outline gathers its own meshes and starts from an empty stencil, so one target's
        // mark does not cut into the outline of another.
        _outlineScratch.clear();
        for (MeshRenderer* r : _renderers)
            if (r->GetMesh() && OnLayer(*r, mask) && r->GetTransform().IsChildOf(o->GetTransform()))
                _outlineScratch.push_back(r);
        if (_outlineScratch.empty()) continue;
        // 1: mark the silhouette; 2: draw the grown meshes where it is not marked.
        glClear(GL_STENCIL_BUFFER_BIT);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                // Every covered pixel is set to 1 with the mesh at its true size. With the depth
                // test off even hidden parts are marked.
                glStencilFunc(GL_ALWAYS, 1, 0xFF);
                glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
                glUniform1f(_gpu->outlineWidth, 0.0f);
            } else {
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                // Only pixels outside the mark take colour, which leaves the rim. Since all meshes
                // of the outline were marked first, no lines appear where they overlap or touch.
                glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                glUniform1f(_gpu->outlineWidth, o->Width());
                Rgba c = o->Color();
                glUniform4f(_gpu->outlineColor, c.r, c.g, c.b, 1.0f);
            }
            for (MeshRenderer* r : _outlineScratch) {
                const Mesh& mesh = *r->GetMesh();
                if (!mesh.Bind()) continue;
                Mat4 model = r->GetTransform().LocalToWorldMatrix();
                Vec3 centreLocal = (mesh.BoundsMin() + mesh.BoundsMax()) * 0.5f;
                Vec3 centre = viewProj.MultiplyPointProjective(model.MultiplyPoint(centreLocal));
                glUniform2f(_gpu->outlineCenter, centre.x, centre.y);
                glUniformMatrix4fv(_gpu->outlineModel, 1, GL_FALSE, model.Data());
                // Materials do not matter here, so all sub-meshes go in one draw. Both passes are
                // counted, so an outlined mesh adds two draws and twice its triangles.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.Indices().size()), GL_UNSIGNED_INT,
                               nullptr);
                ++_stats.drawCalls;
                _stats.triangles += static_cast<std::int64_t>(mesh.Indices().size() / 3);
            }
        }
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void RenderSystem::DrawParticles(Camera& camera, const Mat4& viewProj) {
    if (_particles.empty()) return;
    const std::uint32_t mask = camera.CullingMask();
    // Billboards face the camera: build them along its right and up axes.
    Quat camRot = camera.GetTransform().Rotation();
    Vec3 right = camRot * Vec3::Right(), up = camRot * Vec3::Up();
    glUseProgram(_gpu->particle);
    glUniformMatrix4fv(_gpu->particleViewProj, 1, GL_FALSE, viewProj.Data());
    glBindVertexArray(_gpu->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->particleVbo);
    glDisable(GL_CULL_FACE);
    for (ParticleEffect* e : _particles) {
        if (e->ParticleCount() == 0 || !OnLayer(*e, mask)) continue;
        const ParticleSettings& ps = e->Settings();
        const bool local = !ps.worldSpace;
        // Only the centre goes through the emitter's matrix; the corners are added in world units,
        // so scaling the emitter moves the discs but does not resize them.
        Mat4 toWorld = local ? e->GetTransform().LocalToWorldMatrix() : Mat4::Identity();
        _particleVerts.clear();
        for (const ParticleEffect::Particle& p : e->Particles()) {
            Vec3 c = local ? toWorld.MultiplyPoint(p.position) : p.position;
            float h = e->SizeAt(p) * 0.5f;
            Rgba col = e->ColorAt(p);
            Vec3 r = right * h, u = up * h;
            const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            for (int k : order) {
                const Vec3& v = corners[k];
                const float vert[9] = {v.x, v.y, v.z, uvs[k][0], uvs[k][1], col.r, col.g, col.b, col.a};
                _particleVerts.insert(_particleVerts.end(), vert, vert + 9);
            }
        }
        std::size_t bytes = _particleVerts.size() * sizeof(float);
        if (bytes > _gpu->particleCapacity) {
            // Twice the need leaves room to grow: 10 particles take 10 * 6 * 36 = 2160 bytes and
            // reserve 4320.
            _gpu->particleCapacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_gpu->particleCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        // Each effect overwrites the buffer from the start. GL runs commands in order, so draws
        // already issued still use the earlier contents.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _particleVerts.data());
        // Additive light adds to what is there and does not darken it. The choice is made per
        // effect, and RenderCamera sets its own blending again before the next transparent meshes.
        if (ps.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVerts.size() / 9));
        ++_stats.drawCalls;
        // Nine floats a vertex times three vertices is 27 a triangle, so each particle counts two.
        _stats.triangles += static_cast<std::int64_t>(_particleVerts.size() / 27);
        _stats.particles += e->ParticleCount();
    }
}

// --- RenderSettings: the current engine's render system ---
namespace {
// Looked up on each call, so settings follow whichever engine is current; one must exist.
SceneLook& Sys() {
    return Engine::Current().GetSystem<RenderSystem>().Look();
}
}  // namespace

bool RenderSettings::Fog() {
    return Sys().fog;
}
void RenderSettings::SetFog(bool on) {
    Sys().fog = on;
}
Rgba RenderSettings::FogColor() {
    return Sys().fogColor;
}
void RenderSettings::SetFogColor(Rgba color) {
    Sys().fogColor = color;
}
float RenderSettings::FogStartDistance() {
    return Sys().fogStart;
}
float RenderSettings::FogEndDistance() {
    return Sys().fogEnd;
}
void RenderSettings::SetFogDistances(float start, float end) {
    Sys().fogStart = start;
    // An end at or before the start is moved just past it, so the fog range keeps a positive
    // length: (50, 20) becomes 50 to 50.001.
    Sys().fogEnd = end > start ? end : start + 0.001f;
}
Rgba RenderSettings::AmbientLight() {
    return Sys().ambient;
}
void RenderSettings::SetAmbientLight(Rgba color) {
    Sys().ambient = color;
}
std::shared_ptr<Material> RenderSettings::Skybox() {
    return Sys().skybox;
}
void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    // Null is allowed and brings back the default sky, as DrawSky falls back to it.
    Sys().skybox = std::move(material);
}
int RenderSettings::AntiAliasing() {
    return Sys().antiAliasing;
}
void RenderSettings::SetAntiAliasing(int samples) {
    // Held to 1 to 16: 0 gives 1 and 32 gives 16. What the device can do is applied later, when a
    // target is made.
    Sys().antiAliasing = samples > 1 ? std::min(samples, 16) : 1;
}
float RenderSettings::ShadowDistance() {
    return Sys().shadowDistance;
}
void RenderSettings::SetShadowDistance(float distance) {
    // Negative values become 0, which PrepareShadows takes as no shadows.
    Sys().shadowDistance = distance > 0.0f ? distance : 0.0f;
}

}  // namespace engine
