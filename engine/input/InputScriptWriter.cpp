/*
 * Writes finger steps as script lines, turning pixels into fractions of the screen. Write passes
 * both coordinates through Fraction, which tries ever longer texts until one reads back to the
 * same pixel.
 */
#include "engine/input/InputScriptWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/runtime/NumberText.h"

namespace engine {

std::unique_ptr<InputScriptWriter> InputScriptWriter::Open(const std::string& path, std::string& error) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        error = path + ": cannot be written";
        return nullptr;
    }
    auto writer = std::make_unique<InputScriptWriter>(*file);
    // The writer already points at the stream; moving the unique_ptr hands over ownership without
    // moving the stream itself, so _out stays valid.
    writer->_file = std::move(file);
    return writer;
}

void InputScriptWriter::WriteHeader(int width, int height) {
    *_out << "# Catchback input: <frame> down|move|up|cancel <x> <y>, fractions of the screen from the "
             "bottom left\n# recorded on a "
          << width << "x" << height << " screen\n";
    _out->flush();
}

void InputScriptWriter::Write(std::uint64_t frame, FingerAction action, Vec2 pixels, int width, int height) {
    *_out << frame << ' ' << InputScript::ActionName(action) << ' ' << Fraction(pixels.x, width) << ' '
          << Fraction(pixels.y, height) << '\n';
    _out->flush();
}

std::string InputScriptWriter::Fraction(float pixels, int size) {
    // A size of 0 or less counts as 1, which avoids a division by zero.
    size = std::max(size, 1);
    const float target = std::clamp(pixels, 0.0f, static_cast<float>(size));
    const double fraction = std::clamp(static_cast<double>(target) / size, 0.0, 1.0);
    char text[64];
    // For 540 of 1080 no whole number reads back as 540, but one decimal gives "0.5", which does,
    // so the search stops there.
    for (int decimals = 0; decimals <= 30; ++decimals) {
        char* end = NumberText::WriteFixed(text, text + sizeof text, fraction, decimals);
        if (!end) break;
        double back = 0.0;
        NumberText::ReadDouble(std::string_view(text, static_cast<std::size_t>(end - text)), back);
        if (InputScript::ToPixels(back, size) == target) return std::string(text, end);
    }
    char* end = NumberText::WriteShortest(text, text + sizeof text, fraction);  // shortest exact double
    return std::string(text, end ? end : text);
}

}  // namespace engine
