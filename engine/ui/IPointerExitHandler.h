#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by a component to hear of the pointer: The pointer left this object and everything below it
/// (slid off, or the finger lifted).
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

}  // namespace engine
