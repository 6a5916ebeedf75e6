#pragma once

namespace engine {

class TweenSystem;

/// Shared by a tween system and every handle it gave out; cleared when the system goes, so a
/// handle that outlives its engine reads as dead instead of dangling.
struct TweenAnchor {
    TweenSystem* system = nullptr;
};

}  // namespace engine
