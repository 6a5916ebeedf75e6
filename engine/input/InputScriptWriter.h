#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/math/Vec2.h"

namespace engine {

/// Writes an input script (the format InputScript reads) from pixel positions, one line per step,
/// each flushed at once so a play that ends abruptly still has every step written. Fractions are
/// written with the fewest digits that replay to the very same pixel.
class InputScriptWriter {
  public:
    /// Writes into `out` (tests use a string stream).
    explicit InputScriptWriter(std::ostream& out) : _out(&out) {}
    /// Writes a new file at `path` (replacing one that is there); null with a message when it
    /// cannot be made.
    static std::unique_ptr<InputScriptWriter> Open(const std::string& path, std::string& error);

    /// A comment line that names the format and the screen size the play had.
    void WriteHeader(int width, int height);
    /// One step of the finger at `pixels` (origin bottom left) on a screen of width x height.
    void Write(std::uint64_t frame, FingerAction action, Vec2 pixels, int width, int height);
    /// False once a write failed (a full disk, a removed folder).
    bool Good() const { return static_cast<bool>(*_out); }

    /// The text of `pixels / size`, clamped to 0..1, that InputScript::ToPixels turns back into
    /// `pixels`.
    static std::string Fraction(float pixels, int size);

  private:
    std::unique_ptr<std::ofstream> _file;
    std::ostream* _out;
};

}  // namespace engine
