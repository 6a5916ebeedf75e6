#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by a component to hear of the pointer: The pointer that went down on this object went up
/// (wherever it is now).
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace engine
