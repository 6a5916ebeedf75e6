/*
 * Turns script text into a checked list of finger steps. Load reads a file and hands its text to
 * Parse, which cuts it into lines, splits each into words, converts the four words and then checks
 * the step against the ones before it. The first bad line ends the work with a message and an
 * empty step list, so a caller never sees half a script.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/runtime/NumberText.h"

namespace engine {

namespace {

// Newlines are missing because Parse has already cut the text at them; '\r' is here so that files
// with CRLF line ends read the same.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The line's words, up to five (more than four is already an error).
int Split(std::string_view line, std::string_view (&words)[5]) {
    int count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i]))
            ++i;
        if (i == line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i]))
            ++i;
        // Words past the fifth are counted but not stored, which keeps the array in bounds while
        // the error message can still give the true number.
        if (count < 5) words[count] = line.substr(start, i - start);
        ++count;
    }
    return count;
}

bool ParseFrame(std::string_view word, std::uint64_t& frame) {
    if (word.empty() || word[0] < '0' || word[0] > '9') return false;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
    // The end check refuses trailing characters such as "12a", and a number too big for 64 bits
    // fails through ec. Frame 0 is refused because frames count from 1.
    return ec == std::errc() && end == word.data() + word.size() && frame >= 1;
}

bool ParseFraction(std::string_view word, double& value) {
    // NaN fails both comparisons, so it is refused with the out-of-range values.
    return NumberText::ReadDouble(word, value) && value >= 0.0 && value <= 1.0;
}

bool ParseAction(std::string_view word, FingerAction& action) {
    // Compares with ActionName, the same words InputScriptWriter writes, so reader and writer
    // cannot drift apart.
    for (FingerAction a : {FingerAction::Down, FingerAction::Move, FingerAction::Up, FingerAction::Cancel})
        if (word == InputScript::ActionName(a)) {
            action = a;
            return true;
        }
    return false;
}

}  // namespace

std::string_view InputScript::ActionName(FingerAction action) {
    switch (action) {
        case FingerAction::Down:
            return "down";
        case FingerAction::Move:
            return "move";
        case FingerAction::Up:
            return "up";
        case FingerAction::Cancel:
            return "cancel";
    }
    return "?";
}

// Multiplies in double and rounds to float once at the end: 0.5 of 1080 gives 540.
// InputScriptWriter::Fraction searches for digits against this exact rounding, so a change here
// changes what recordings replay to.
float InputScript::ToPixels(double fraction, int size) {
    return static_cast<float>(fraction * static_cast<double>(size));
}

bool InputScript::Parse(std::string_view text, std::string_view name, InputScript& out, std::string& error) {
    out._steps.clear();
    int lineNumber = 0;
    int downLine = 0;  // the line of the down the finger is held by, 0 while it is up
    // Builds the "NAME:LINE: what" message from the current lineNumber, drops the steps gathered
    // so far and returns false, so that each check can simply return its result.
    auto fail = [&](const std::string& what) {
        error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + what;
        out._steps.clear();
        return false;
    };
    std::size_t pos = 0;
    // With <= the empty piece after a last newline is visited too and skipped as blank. Empty text
    // is therefore a valid script with no steps.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);

        std::string_view words[5];
        const int count = Split(line, words);
        if (count == 0) continue;
        if (count != 4)
            return fail("expected '<frame> down|move|up|cancel <x> <y>', got " + std::to_string(count) +
                        (count == 1 ? " word" : " words"));
        InputStep step;
        if (!ParseFrame(words[0], step.frame))
            return fail("the frame must be a whole number of 1 or more, got '" + std::string(words[0]) + "'");
        if (!ParseAction(words[1], step.action))
            return fail("unknown step '" + std::string(words[1]) + "' (down, move, up or cancel)");
        if (!ParseFraction(words[2], step.x))
            return fail("x must be a fraction of the screen width from 0 to 1, got '" +
                        std::string(words[2]) + "'");
        if (!ParseFraction(words[3], step.y))
            return fail("y must be a fraction of the screen height from 0 to 1, got '" +
                        std::string(words[3]) + "'");
        // Equal frames pass, so a down and an up may share one; only a smaller number is refused.
        if (!out._steps.empty() && step.frame < out._steps.back().frame)
            return fail("frame " + std::to_string(step.frame) + " comes after frame " +
                        std::to_string(out._steps.back().frame) + "; frames must not go backwards");
        if (step.action == FingerAction::Down) {
            if (downLine != 0)
                return fail("down while the finger is already down (since line " + std::to_string(downLine) +
                            ")");
            downLine = lineNumber;
        } else {
            if (downLine == 0)
                return fail(std::string(ActionName(step.action)) +
                            " while the finger is up (no down before it)");
            // Up and cancel both release the finger, while a move leaves it held. A script may end
            // with the finger still down, as nothing checks downLine after the loop.
            if (step.action != FingerAction::Move) downLine = 0;
        }
        out._steps.push_back(step);
    }
    return true;
}

// Reads the whole file in binary, in 4096-byte pieces, before any parsing, so a read error is
// reported as such and not as a bad line.
bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    out._steps.clear();
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    bool readable = file != nullptr;
    if (file) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, n);
        readable = !std::ferror(file);  // a folder opens but cannot be read
        std::fclose(file);
    }
    if (!readable) {
        error = path + ": cannot be read";
        return false;
    }
    return Parse(text, path, out, error);
}

}  // namespace engine
