#pragma once

namespace engine::shaders {

// GLSL bodies shared by desktop GL 3.3 core and GLES 3.0; the version line is added at compile time.

/// Meshes: world position, normal and uv for the surface shaders.
extern const char* const MESH_VS;
/// Lit, unlit and water surfaces (chosen by a #define); lit surfaces with SHADOWS defined also
/// receive the shadow map's shadows.
extern const char* const SURFACE_FS;
/// A full-screen triangle with the view direction per pixel.
extern const char* const SKY_VS;
extern const char* const SKY_FS;
/// Camera-facing particle quads with a colour each.
extern const char* const PARTICLE_VS;
extern const char* const PARTICLE_FS;
/// Meshes grown by a fixed number of pixels around their screen centre, in one colour.
extern const char* const OUTLINE_VS;
extern const char* const OUTLINE_FS;
/// Depth only, for the shadow map.
extern const char* const SHADOW_VS;
extern const char* const SHADOW_FS;

}  // namespace engine::shaders
