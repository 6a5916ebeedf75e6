/*
 * Swaps an intact pane for loose pieces on a hit. Awake hides the pieces and gathers their bodies
 * once; OnHitBall then shows them and throws each one, skipping any body that is gone.
 */
#include "game/objects/GlassWall.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {
constexpr float PIECE_SPIN = 700.0f;
}

void GlassWall::Awake() {
    if (engine::SceneObject* broken = _brokenModels.Get()) {
        broken->SetActive(false);
        // The root was switched off just above, so the search passes true to reach inactive pieces
        // too.
        for (engine::Rigidbody* body : broken->GetComponentsInChildren<engine::Rigidbody>(true))
            _partRigidbodies.emplace_back(body);
    }
}

void GlassWall::OnHitBall() {
    if (engine::SceneObject* pane = _defaultWallModel.Get()) pane->SetActive(false);
    if (engine::SceneObject* broken = _brokenModels.Get()) broken->SetActive(true);
    for (auto& ref : _partRigidbodies) {
        engine::Rigidbody* body = ref.Get();
        if (!body) continue;
        body->SetIsKinematic(false);
        engine::Vec3 p = engine::Random::InsideUnitSphere();
        // The absolute y keeps a piece from being pushed downwards: (0.2, -0.5, 0.1) with a factor
        // of 2 gives (0.4, 1.0, 0.2).
        body->AddForce(engine::Vec3(p.x, std::abs(p.y), p.z) * engine::Random::Range(0.0f, 2.0f),
                       engine::ForceMode::VelocityChange);
        engine::Vec3 spin{engine::Random::Range(0.0f, 1.0f), engine::Random::Range(0.0f, 1.0f),
                          engine::Random::Range(0.0f, 1.0f)};
        // Normalizing leaves only the direction to chance; the strength stays PIECE_SPIN.
        body->AddTorque(spin.Normalized() * PIECE_SPIN, engine::ForceMode::VelocityChange);
    }
}

void GlassWall::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<GlassWall>("GlassWall")
        .Field("_defaultWallModel", &GlassWall::_defaultWallModel)
        .Field("_brokenModels", &GlassWall::_brokenModels);
}

CATCHBACK_REGISTER_TYPE(GlassWall);

}  // namespace game
