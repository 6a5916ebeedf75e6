/*
 * Holds the GLSL text for surfaces, sky, particles, outlines and the shadow map. Each vertex body
 * hands its outputs to the fragment body by matching names, so an `out` and its `in` must change
 * together. Uniform names and attribute locations are likewise a contract with the drawing code.
 * Position stays at location 0 in the mesh, outline and shadow bodies, which lets one mesh layout
 * serve all three.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// The normal has its own matrix because uModel would tilt it under uneven scale. It is not unit
// length after interpolation, so the lit and water paths normalise it per pixel.
const char* const MESH_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * wp;
}
)";

// LIT is tested before WATER; with neither, the base colour passes through unlit. SHADOWS changes
// the result only together with LIT. Fog example: with start 25 and end 90, a point 57.5 away
// keeps (90 - 57.5) / 65 = 0.5 of its colour. A surface edge-on to the light has facing 0, wrap
// 0.4 and direct 0.22, and a cast shadow takes nothing from it since smoothstep gives 0 there.
// Water shows uColor seen straight on and uColor2 at grazing angles, with alpha from uColor alone.
const char* const SURFACE_FS = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform sampler2D uTex;
uniform float uUseTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform float uTime;
out vec4 oColor;

vec3 ApplyFog(vec3 c) {
    float d = length(vWorldPos - uCameraPos);
    float keep = clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(c, mix(uFogColor, c, keep), uFog.z);
}

#if defined(SHADOWS)
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uWorldToShadow;
uniform vec4 uShadow;  // strength, world size of a map texel, fade start, fade end

// How much of the light reaches this point, 0 to 1. Written without branches: every point pays
// the same, which is what a phone's GPU does anyway.
float LightVisibility(vec3 n, float facing) {
    // Looked up a little off the surface along its normal, further where the light grazes it:
    // a surface never shades itself, and no depth offset lifts shadows away from their casters.
    vec3 p = vWorldPos + n * (uShadow.y * (1.0 + 2.0 * (1.0 - clamp(facing, 0.0, 1.0))));
    vec3 c = (uWorldToShadow * vec4(p, 1.0)).xyz;
    // Four filtered lookups half a texel around the point: each reads the lit share of four
    // texels, so the edge blurs over about three texels.
    vec2 h = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(c.x - h.x, c.y - h.y, c.z)) +
                texture(uShadowMap, vec3(c.x + h.x, c.y - h.y, c.z)) +
                texture(uShadowMap, vec3(c.x - h.x, c.y + h.y, c.z)) +
                texture(uShadowMap, vec3(c.x + h.x, c.y + h.y, c.z));
    // Outside the map, and towards the end of the shadow distance, the light is let through.
    float inside = step(0.0, c.x) * step(c.x, 1.0) * step(0.0, c.y) * step(c.y, 1.0) * step(c.z, 1.0);
    float fade = 1.0 - smoothstep(uShadow.z, uShadow.w, length(vWorldPos - uCameraPos));
    return 1.0 - inside * fade * (1.0 - lit * 0.25);
}
#endif

void main() {
    vec4 base = uColor;
    if (uUseTex > 0.5) base *= texture(uTex, vUv);
#if defined(LIT)
    vec3 n = normalize(vNormal);
    // Wrapped diffuse and a sky-to-ground ambient keep shadowed sides readable: soft light.
    float facing = dot(n, -uLightDir);
    float wrap = clamp(facing * 0.6 + 0.4, 0.0, 1.0);
    float hemi = 0.85 + 0.15 * n.y;
    float direct = wrap * 0.55;
#if defined(SHADOWS)
    // A cast shadow takes the direct light from surfaces that face the light. It fades out
    // towards the sides that turn away, whose wrapped light already falls off, so the line where
    // a ball turns from the light shows no step.
    direct *= 1.0 - uShadow.x * (1.0 - LightVisibility(n, facing)) * smoothstep(0.0, 0.3, facing);
#endif
    vec3 rgb = base.rgb * (uAmbient * hemi + uLightColor * direct);
#elif defined(WATER)
    vec3 v = normalize(uCameraPos - vWorldPos);
    float facing = clamp(abs(dot(normalize(vNormal), v)), 0.0, 1.0);
    float ripple = 0.06 * sin(vWorldPos.x * 1.7 + uTime * 1.3) * sin(vWorldPos.z * 1.3 + uTime * 0.9);
    vec3 rgb = mix(uColor2.rgb, uColor.rgb, clamp(facing + ripple, 0.0, 1.0));
    base.a = uColor.a;
#else
    vec3 rgb = base.rgb;
#endif
    oColor = vec4(ApplyFog(rgb), base.a);
}
)";

// Vertex indices 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), which cover the clip
// square. Subtracting the unprojected near point from the far one cancels the camera position and
// leaves a direction. Depth is 1, the far end, so the sky lies behind all nearer geometry.
const char* const SKY_VS = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vDir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// h runs from -1 straight down to 1 straight up. Both halves equal uHorizon at h = 0, so there is
// no seam as long as uExponent is positive. Below the horizon h is negated because pow is
// undefined for a negative base; h = -0.25 gives a mix of 0.5.
const char* const SKY_FS = R"(
in vec3 vDir;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
uniform float uExponent;
out vec4 oColor;
void main() {
    float h = normalize(vDir).y;
    vec3 c = h >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(h, uExponent))
                      : mix(uHorizon.rgb, uBottom.rgb, pow(-h, 0.5));
    oColor = vec4(c, 1.0);
}
)";

// There is no model matrix: positions must arrive in world space, with the quads already turned to
// the camera.
const char* const PARTICLE_VS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Makes a soft disc from the square: r is 0 in the middle and 1 at the edge midpoints. Alpha is
// full up to 0.55, half at 0.775 and gone from 1, so the corners are discarded.
const char* const PARTICLE_FS = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    oColor = vec4(vColor.rgb, a);
}
)";

// Multiplying by clip.w cancels the later perspective divide, so the rim keeps its pixel width at
// any distance. With uWidthPx 4 and a half viewport of 800, a horizontal shift is 0.005 in NDC.
// The lower limit on clip.w avoids dividing by zero, and a vertex exactly at the centre stays put.
const char* const OUTLINE_VS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uCenterNdc;
uniform vec2 uHalfViewport;
uniform float uWidthPx;
void main() {
    vec4 clip = uViewProj * uModel * vec4(aPos, 1.0);
    vec2 ndc = clip.xy / max(clip.w, 0.0001);
    // Grown away from the object's screen centre in pixels, so the rim is equally thick on
    // every side and corners stay closed.
    vec2 d = (ndc - uCenterNdc) * uHalfViewport;
    float len = length(d);
    vec2 dir = len > 0.00001 ? d / len : vec2(0.0);
    clip.xy += dir * uWidthPx / uHalfViewport * clip.w;
    gl_Position = clip;
}
)";

const char* const OUTLINE_FS = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";

// Here uViewProj is the light's matrix, as made by ShadowFit::WorldToClip, not the camera's.
const char* const SHADOW_VS = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// Depth is written without any fragment code, but GLES needs a fragment stage for the program to
// link.
const char* const SHADOW_FS = R"(
void main() {}
)";

}  // namespace engine::shaders
