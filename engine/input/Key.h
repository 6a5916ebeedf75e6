#pragma once

namespace engine {

/// The keys the engine and developer tools react to; the platform maps its key codes onto these.
/// Digits are the number row (the keypad's digits map onto the same keys).
enum class Key {
    Unknown,
    Escape,
    Space,
    Return,
    Backspace,
    F11,
    Left,
    Right,
    Up,
    Down,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    // clang-format on
    /// Number of keys (not a key).
    Count,
};

}  // namespace engine
