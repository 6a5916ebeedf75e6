#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

/// One floating "+200" where an award happened: it pops up, rises, fades and is put away.
class AdditionalRoundXPText : public engine::Behaviour {
  public:
    void SetScore(int value);
    void SetAnchoredPos(const engine::Vec3& pos);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace game
