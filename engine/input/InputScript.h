#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What the scripted finger does in one step.
enum class FingerAction { Down, Move, Up, Cancel };

/// One step of an input script: at the start of `frame` the finger does `action` at (x, y),
/// fractions of the screen width and height from the bottom left.
struct InputStep {
    std::uint64_t frame = 1;
    FingerAction action = FingerAction::Down;
    double x = 0.0;
    double y = 0.0;
    constexpr bool operator==(const InputStep&) const = default;
};

/// A one-finger input script, one step per line:
///
///     <frame> down|move|up|cancel <x> <y>     # frame 1 is the first frame
///
/// `#` starts a comment, blank lines are fine, frames never go backwards, and the steps make
/// sense for one finger (down only while up, the others only while down). The same text is what
/// InputScriptWriter records, so a play can be replayed.
class InputScript {
  public:
    /// Reads a script; false with "NAME:LINE: what is wrong" in `error` at the first bad line.
    static bool Parse(std::string_view text, std::string_view name, InputScript& out, std::string& error);
    /// Reads the file at `path` (named by its path in messages).
    static bool Load(const std::string& path, InputScript& out, std::string& error);

    /// The step's word ("down").
    static std::string_view ActionName(FingerAction action);
    /// Pixels along a side of `size` pixels for a fraction of it; the writer picks texts that
    /// come back to the recorded pixel through exactly this.
    static float ToPixels(double fraction, int size);

    /// The steps in file order.
    const std::vector<InputStep>& Steps() const { return _steps; }

  private:
    std::vector<InputStep> _steps;
};

}  // namespace engine
