#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by a component to hear of the pointer: The dragging pointer moved.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
