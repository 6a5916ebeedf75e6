#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class TypeRegistry;
class SceneObject;
class RectTransform;

/// Fades and switches a whole subtree: its alpha multiplies every graphic below it, and it can
/// make the subtree non-interactable (buttons ignore the pointer) or transparent to raycasts.
/// Nested groups multiply their alphas and AND their flags, unless a group ignores the ones
/// above it. A disabled group has no effect.
class CanvasGroup : public Behaviour {
  public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    /// Whether the groups above this one are left out.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    /// What the groups from `object` up to the canvas add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const SceneObject& object);

    void OnEnable() override;
    void OnDisable() override;
    ~CanvasGroup() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    Ref<RectTransform> _rect;
};

}  // namespace engine
