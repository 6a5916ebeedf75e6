#pragma once

namespace engine {

/// The keys the engine and developer tools react to; the platform maps its key codes onto these.
enum class Key { Unknown, Escape, Space, Return, Backspace, F11, Left, Right, Up, Down };

}  // namespace engine
