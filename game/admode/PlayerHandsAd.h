#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/core/InputEventType.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerHandAd;

/// The finger's controller of the ad-capture hands. A drag moves a hand freely in the plane of
/// the screen (the right hand, or the left one while the right holds a ball, when the left may
/// take part); lifting the finger throws a held ball at an enemy picked at random.
class PlayerHandsAd : public engine::Behaviour,
                      public IEventSubscribable<GameEventType>,
                      public IEventSubscribable<InputEventType> {
  public:
    /// The hand a drag moves this frame, or null: the left hand while the right holds a ball and
    /// the left (allowed) is free; no hand while the right winds up alone; otherwise the right.
    PlayerHandAd* DraggedHand() const;

    void OnTriggerEvent(GameEventType eventType) override;
    void OnTriggerEvent(InputEventType eventType) override;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ThrowAtRandomEnemy();

    bool _allowLeftHand = false;
    engine::Ref<PlayerHandAd> _leftHand;
    engine::Ref<PlayerHandAd> _rightHand;
};

}  // namespace game
