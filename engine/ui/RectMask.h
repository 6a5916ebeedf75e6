#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class TypeRegistry;
class RectTransform;

/// Clips everything below its object to its rectangle (a scroll view's viewport): quads are cut
/// at the edge and the pointer hits nothing outside. Exact for content that is not rotated
/// against the canvas; rotated content is drawn unclipped.
class RectMask : public Behaviour {
  public:
    ~RectMask() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType(TypeRegistry& registry);

  private:
    Ref<RectTransform> _rect;
};

}  // namespace engine
