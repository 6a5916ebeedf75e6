#pragma once

namespace engine {

/// Registers the render components and assets (Camera, MeshRenderer, Light, ParticleEffect,
/// Outline, Water, SceneLighting, Material, RenderTexture) with the data loader. Safe to call
/// more than once; programs that load scenes call it at start-up, because a static library only
/// brings in what the program refers to.
void RegisterRenderTypes();

}  // namespace engine
