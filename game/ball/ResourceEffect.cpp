/*
 * Plays a one-shot pop as a single sequence whose completion destroys the object, so Play is good
 * for one call.
 */
#include "game/ball/ResourceEffect.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void ResourceEffect::Play() {
    engine::Transform& t = GetTransform();
    // Set before the tween is built, so the swelling starts from 1.1.
    t.SetLocalScale(engine::Vec3::One() * 1.1f);
    engine::Sequence pop = engine::Tweens::Sequence(t);
    pop.Append(engine::Tweens::ScaleLocal(t, 1.8f, 0.4f).SetEase(engine::Ease::Linear));
    if (engine::MeshRenderer* mesh = _mesh.Get()) {
        engine::Material& material = mesh->GetMaterial();
        // Runs alongside the scaling; without a mesh the object still swells and is destroyed. The
        // lambdas hold the material by reference, so it must outlive the fade.
        pop.Join(engine::Tweens::Fade(
            *mesh, [&material] { return material.Color(); },
            [&material](engine::Rgba c) { material.SetColor(c); }, 0.5f, 0.4f));
    }
    pop.SetEase(engine::Ease::InSine).OnComplete([this] { engine::Destroy(GetSceneObject()); });
}

void ResourceEffect::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ResourceEffect>("ResourceEffect").Field("_mesh", &ResourceEffect::_mesh);
}

CATCHBACK_REGISTER_TYPE(ResourceEffect);

}  // namespace game
