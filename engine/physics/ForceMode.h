#pragma once

namespace engine {

/// How AddForce and AddTorque interpret their vector.
enum class ForceMode {
    /// A continuous force (newtons) over the next step; depends on mass.
    Force,
    /// A continuous acceleration over the next step; ignores mass.
    Acceleration,
    /// An instant impulse (newton seconds); depends on mass.
    Impulse,
    /// An instant change of velocity; ignores mass.
    VelocityChange,
};

}  // namespace engine
