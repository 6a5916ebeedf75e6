#pragma once

#include <string_view>

namespace engine {

/// The feedback kinds a phone's haptic engine offers.
enum class HapticKind { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

/// The kind's name as traces and logs print it ("MediumImpact").
std::string_view HapticKindName(HapticKind kind);

}  // namespace engine
