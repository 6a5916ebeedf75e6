#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {

/// Per-engine sound state: what the silent device was asked to play.
class AudioSystem : public EngineSystem {
  public:
    explicit AudioSystem(Engine&) {}
    /// Names in call order.
    std::vector<std::string>& Played() { return _played; }

  private:
    std::vector<std::string> _played;
};

}  // namespace engine
