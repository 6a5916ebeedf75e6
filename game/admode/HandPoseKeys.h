#pragma once

#include <array>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {
class Animator;
}

namespace game {

/// The keyboard table of the hand-pose aids: each row names a bool parameter of the hand's
/// animator and the key that holds it on, one key column per hand.
struct HandPoseKeys {
    struct Row {
        engine::Key leftHand;
        engine::Key rightHand;
        std::string_view parameter;
    };
    static constexpr std::array<Row, 8> ROWS{{
        {engine::Key::A, engine::Key::Digit1, "Fist"},
        {engine::Key::S, engine::Key::Digit2, "Fist_thumb"},
        {engine::Key::D, engine::Key::Digit3, "one"},
        {engine::Key::F, engine::Key::Digit4, "two"},
        {engine::Key::G, engine::Key::Digit5, "three"},
        {engine::Key::H, engine::Key::Digit6, "four"},
        {engine::Key::J, engine::Key::Digit7, "positive"},
        {engine::Key::K, engine::Key::Digit8, "Grab"},
    }};

    /// Sets each row's parameter true in the frame its key (of the left or the right column)
    /// goes down and false in the frame it goes up.
    static void Apply(engine::Animator& animator, bool leftHand);
};

}  // namespace game
