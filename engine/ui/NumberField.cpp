/*
 * Keeps a number as a string of digits and mirrors it on a label. Typing and SetText pass
 * ParseWithin before _value changes, so a refused edit leaves both string and label alone.
 * ShowText follows the changes to the digits, the label or the placeholder.
 */
#include "engine/ui/NumberField.h"

#include <charconv>

#include "engine/assets/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The number `digits` stands for, when it is one within 0..max (digits 0 to 9 only).
bool ParseWithin(std::string_view digits, int max, int& out) {
    if (digits.empty()) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // The limit is checked after every digit, so value stays below about ten times max and cannot
    // overflow however long the text is. `out` is written only on success.
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > max) return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

void NumberField::Awake() {
    ShowText();
}

bool NumberField::SetText(std::string_view text) {
    if (text.empty()) {
        Clear();
        return true;
    }
    int value = 0;
    if (!ParseWithin(text, _maxValue, value)) return false;
    // Writing the parsed number back drops leading zeros: "007" is stored as "7".
    _value = std::to_string(value);
    ShowText();
    return true;
}

int NumberField::Value() const {
    int value = 0;
    // With no digits from_chars parses nothing and leaves the initial 0.
    std::from_chars(_value.data(), _value.data() + _value.size(), value);
    return value;
}

bool NumberField::TypeDigit(int digit) {
    if (digit < 0 || digit > 9) return false;
    // "0" followed by a digit is that digit.
    std::string next = _value == "0" ? std::string() : _value;
    // With a maximum of 100, "10" and a 5 make 105, which is refused, and "10" stays.
    next.push_back(static_cast<char>('0' + digit));
    int value = 0;
    if (!ParseWithin(next, _maxValue, value)) return false;
    _value = std::move(next);
    ShowText();
    return true;
}

void NumberField::Backspace() {
    if (_value.empty()) return;
    _value.pop_back();
    ShowText();
}

void NumberField::Clear() {
    _value.clear();
    ShowText();
}

void NumberField::SetLabel(Text* label) {
    _text = label;
    ShowText();
}

void NumberField::SetPlaceholder(std::string text) {
    _placeholder = std::move(text);
    ShowText();
}

void NumberField::SetMaxValue(int value) {
    _maxValue = value < 0 ? 0 : value;
    int current = 0;
    // A number above the new maximum is dropped, not clamped: 250 under a maximum of 100 leaves
    // the field empty.
    if (!_value.empty() && !ParseWithin(_value, _maxValue, current)) Clear();
}

void NumberField::OnPointerClick(const PointerEventData&) {
    _focused = true;
}

void NumberField::Update() {
    if (!_focused) return;
    // Needs the ten digit keys to be consecutive in Key. Digits pressed in the same frame are
    // appended in ascending order, before Backspace is looked at.
    for (int d = 0; d <= 9; ++d)
        if (Input::GetKeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + d))) TypeDigit(d);
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
}

void NumberField::ShowText() {
    if (Text* label = _text.Get()) label->SetText(_value.empty() ? _placeholder : _value);
}

void NumberField::RegisterType(TypeRegistry& registry) {
    registry.AddComponent<NumberField>("NumberField")
        .Requires<RectTransform>()
        .Field("_text", &NumberField::_text)
        .Field("_placeholder", &NumberField::Placeholder, &NumberField::SetPlaceholder)
        .Field("_maxValue", &NumberField::MaxValue, &NumberField::SetMaxValue)
        .Method("TypeDigit", &NumberField::TypeDigitCall)
        .Method("Backspace", &NumberField::Backspace)
        .Method("Clear", &NumberField::Clear);
}
CATCHBACK_REGISTER_TYPE(NumberField);

}  // namespace engine
