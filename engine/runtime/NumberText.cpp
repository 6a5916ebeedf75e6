/*
 * Converts floating-point numbers to and from text in one of two ways, picked at compile time.
 * With CATCHBACK_FLOAT_CHARCONV at 1, each method is a thin wrapper over to_chars or from_chars;
 * at 0, printf and strtod do the work and extra code shapes their output and input. The writers
 * add no terminator and hand back the end of the text, or nullptr on failure, so a caller has to
 * check before using it.
 */
#include "engine/runtime/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// libc++ before 14 has the integer conversions only.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define CATCHBACK_FLOAT_CHARCONV 0
#else
#define CATCHBACK_FLOAT_CHARCONV 1
#endif

namespace engine {

#if CATCHBACK_FLOAT_CHARCONV

char* NumberText::WriteShortest(char* first, char* last, double value) {
    auto [end, ec] = std::to_chars(first, last, value);
    return ec == std::errc() ? end : nullptr;
}

char* NumberText::WriteShortest(char* first, char* last, float value) {
    auto [end, ec] = std::to_chars(first, last, value);
    return ec == std::errc() ? end : nullptr;
}

char* NumberText::WriteFixed(char* first, char* last, double value, int decimals) {
    auto [end, ec] = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? end : nullptr;
}

// The end check makes trailing characters a failure: "1.5x" stores 1.5 in value and still returns
// false, so value counts only when the result is true.
bool NumberText::ReadDouble(std::string_view text, double& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

#else

namespace {

char* Copy(const char* text, int length, char* first, char* last) {
    if (length < 0 || length > last - first) return nullptr;
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return first + length;
}

// The fewest significant digits that read back as the same value (printf rounds correctly, so
// the first count that does is also the closest such text), then the shorter of its fixed and
// scientific forms, fixed on a tie, as to_chars chooses.
template <class T>
char* Shortest(char* first, char* last, T value, int maxDigits) {
    // An infinity minus itself is NaN, which compares unequal to 0, so the second test catches
    // both infinities.
    if (value != value || value - value != 0) {  // NaN and the infinities
        char text[8];
        int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return Copy(text, n, first, last);
    }
    char text[64];
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        // A float is read back with strtof, so it can stop at fewer digits than its double value
        // would need: 0.1f ends at "1e-01".
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                            : static_cast<T>(std::strtod(text, nullptr));
        if (back == value) break;
    }
    // text is "-d.ddde-XX": its digits and exponent.
    const char* e = std::strchr(text, 'e');
    if (!e) return nullptr;
    const bool negative = text[0] == '-';
    std::string digits;
    for (const char* c = text; c < e; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::atoi(e + 1);
    // Zero leaves before the layout step and keeps its sign: -0.0 gives "-0".
    if (digits == "0") return Copy(negative ? "-0" : "0", negative ? 2 : 1, first, last);

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exponentText[8];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exponentText;
    std::string fixed;
    if (exponent >= 0) {
        fixed = digits;
        // The point goes after exponent + 1 digits. 12.5 has digits "125" and exponent 1, so it
        // goes in at 2; 1500 has "15" and exponent 3, so two zeros fill it up to 4 digits.
        const std::size_t point = static_cast<std::size_t>(exponent) + 1;
        if (fixed.size() <= point)
            fixed.append(point - fixed.size(), '0');
        else
            fixed.insert(point, ".");
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // 10000 ties with "1e+04" at five characters and stays fixed; 100000 is longer than "1e+05"
    // and turns scientific.
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    std::string out = negative ? "-" + best : best;
    return Copy(out.c_str(), static_cast<int>(out.size()), first, last);
}

}  // namespace

char* NumberText::WriteShortest(char* first, char* last, double value) {
    return Shortest(first, last, value, 17);
}

char* NumberText::WriteShortest(char* first, char* last, float value) {
    return Shortest(first, last, value, 9);
}

char* NumberText::WriteFixed(char* first, char* last, double value, int decimals) {
    char text[400];
    if (decimals < 0) decimals = 0;
    // snprintf returns the full length it wanted, so 400 or more means the text was cut and
    // nothing is copied out.
    int n = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return n < static_cast<int>(sizeof text) ? Copy(text, n, first, last) : nullptr;
}

bool NumberText::ReadDouble(std::string_view text, double& value) {
    if (text.empty() || text.size() > 400) return false;
    // strtod takes more than from_chars does: blanks, a leading plus, hexadecimal.
    char c = text[0];
    if (c != '-' && c != '.' && !(c >= '0' && c <= '9') && c != 'i' && c != 'I' && c != 'n' && c != 'N')
        return false;
    std::string_view rest = text[0] == '-' ? text.substr(1) : text;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) return false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-' || rest[0] == ' ')) return false;
    // strtod needs a terminator that a string_view may lack; the 400-character limit above leaves
    // room for it.
    char buffer[401];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(buffer, &end);
    // Unread characters or a range error fail before value is assigned, so value keeps its old
    // content.
    if (end != buffer + text.size() || errno == ERANGE) return false;
    value = v;
    return true;
}

#endif

}  // namespace engine
