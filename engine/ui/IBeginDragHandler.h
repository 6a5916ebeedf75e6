#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by a component to hear of the pointer: The pointer that went down on this object moved far
/// enough to be a drag.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

}  // namespace engine
