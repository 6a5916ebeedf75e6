/*
 * Moves a UI element by the finger's drag and reports its place on the screen. Awake caches its
 * own rect, the canvas and the canvas's rect, and Update does nothing without both rects.
 */
#include "game/player/PlayerReticle.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerSetting.h"
#include "game/input/InputManager.h"

namespace game {

void PlayerReticle::Awake() {
    _rect = &engine::RectTransform::Of(GetSceneObject());
    _canvas = GetComponentInParent<engine::Canvas>(true);
    if (engine::Canvas* canvas = _canvas.Get()) _canvasRect = &canvas->Rect();
}

engine::Vec2 PlayerReticle::GetScreenPoint() const {
    engine::Canvas* canvas = _canvas.Get();
    return engine::RectUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, GetTransform().Position());
}

void PlayerReticle::Update() {
    InputManager* input = InputManager::Instance();
    engine::RectTransform* rect = _rect.Get();
    engine::RectTransform* canvas = _canvasRect.Get();
    // Only a moving finger counts, and its movement is added to the position, so the reticle
    // doesn't jump to where a touch begins.
    if (!input || !rect || !canvas || input->TouchPhase() != SATouchPhase::Moved) return;
    GameSetting* settings = GameSetting::Instance();
    const float s = settings ? settings->Player().ReticleDragSensitivity() : 1.0f;
    engine::Vec2 p = rect->AnchoredPosition();
    p.x += input->DeltaPosition().x * s;
    p.y += input->DeltaPosition().y * s;
    const engine::Vec2 half = canvas->Size() * 0.5f;
    const engine::Vec2 own = rect->Size();
    // The limit is half the canvas minus the reticle's whole size, measured from the centre. On a
    // canvas 1000 wide a reticle 100 wide keeps x between -400 and 400.
    p.x = std::max(own.x - half.x, std::min(half.x - own.x, p.x));
    p.y = std::max(own.y - half.y, std::min(half.y - own.y, p.y));
    rect->SetAnchoredPosition(p);
}

void PlayerReticle::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<PlayerReticle>("PlayerReticle");
}

CATCHBACK_REGISTER_TYPE(PlayerReticle);

}  // namespace game
