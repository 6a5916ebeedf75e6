#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by a component to hear of the pointer: The pointer went down on this object or one below it
/// that has no down handler of its own.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace engine
