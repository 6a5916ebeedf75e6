#pragma once

#include <string_view>

namespace engine {

/// Numbers as text and back, always in the "C" format (a dot, no grouping). The standard
/// library's floating-point to_chars/from_chars where it has them; a printf/strtod version with
/// the same results where it does not (the browser build's libc++).
class NumberText {
  public:
    /// Writes the shortest decimal that reads back as exactly `value` into [first, last); returns
    /// the end of the text, or nullptr when it does not fit.
    static char* WriteShortest(char* first, char* last, double value);
    static char* WriteShortest(char* first, char* last, float value);
    /// Writes `value` with exactly `decimals` digits after the point (correctly rounded).
    static char* WriteFixed(char* first, char* last, double value, int decimals);
    /// Reads a whole text as a double: an optional minus, digits with an optional point and an
    /// exponent, or inf/nan (no leading plus or blank, no hexadecimal). False for anything else
    /// and for values out of range.
    static bool ReadDouble(std::string_view text, double& value);
};

}  // namespace engine
