#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

class Text;
class TypeRegistry;

/// A field for a whole number from 0 up to a maximum, typed with the finger on a keypad of
/// buttons (each calls TypeDigit with its digit, one calls Backspace) or, once the field has been
/// tapped, with the keyboard's digits and backspace. It only ever holds such a number: text that
/// is not one is refused and leaves the field as it was. Its label shows the digits, or the
/// placeholder while it is empty.
class NumberField : public Behaviour, public IPointerClickHandler {
  public:
    /// The digits typed so far ("" when empty).
    const std::string& GetText() const { return _value; }
    /// Replaces the digits; false (and nothing changes) unless `text` is empty or a whole number
    /// within 0..MaxValue written with the digits 0 to 9 only. Leading zeros are dropped.
    bool SetText(std::string_view text);
    /// Whether a number has been typed.
    bool HasValue() const { return !_value.empty(); }
    /// The number typed (0 while empty).
    int Value() const;
    /// Appends a digit (0 to 9); refused when it is no digit or the number would pass MaxValue.
    bool TypeDigit(int digit);
    /// Removes the last digit.
    void Backspace();
    /// Empties the field.
    void Clear();

    /// The label that shows the digits.
    Text* Label() const { return _text.Get(); }
    void SetLabel(Text* label);
    /// What the label shows while the field is empty.
    const std::string& Placeholder() const { return _placeholder; }
    void SetPlaceholder(std::string text);

    /// The largest number the field takes.
    int MaxValue() const { return _maxValue; }
    void SetMaxValue(int value);
    /// Whether keyboard digits go to this field (a tap on it focuses it).
    bool IsFocused() const { return _focused; }
    void SetFocused(bool focused) { _focused = focused; }

    void OnPointerClick(const PointerEventData& data) override;

    static void RegisterType(TypeRegistry& registry);

  protected:
    void Awake() override;
    void Update() override;

  private:
    void ShowText();
    void TypeDigitCall(int digit) { TypeDigit(digit); }

    Ref<Text> _text;
    std::string _placeholder;
    int _maxValue = INT_MAX;
    std::string _value;
    bool _focused = false;
};

}  // namespace engine
