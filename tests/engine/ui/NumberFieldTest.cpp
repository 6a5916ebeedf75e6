// The numeric entry: typed on a keypad of buttons or the keyboard, and never holding anything
// that is not a whole number within its range.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentCall.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/NumberField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class NumberFieldTest : public ::testing::Test {
  protected:
    // A field with its label in the middle of a 1080 x 1920 screen.
    void SetUp() override {
        Canvas& canvas = uitest::MakeCanvas();
        Image& box = uitest::MakePanel(canvas.Rect(), "Field", {0, 0}, {400, 120});
        label = &box.GetSceneObject().AddComponent<Text>();
        field = &box.GetSceneObject().AddComponent<NumberField>();
        field->SetLabel(label);
        field->SetPlaceholder("coins");
    }
    InputSystem& Input() { return engine.GetSystem<InputSystem>(); }
    void Key(engine::Key key) {
        Input().QueueKey(key, true);
        engine.Step();
        Input().QueueKey(key, false);
        engine.Step();
    }

    uitest::ScreenSize screen{1080, 1920};
    Engine engine;
    Text* label = nullptr;
    NumberField* field = nullptr;
};

TEST_F(NumberFieldTest, TheKeypadTypesDigitsWithinTheRange) {
    field->SetMaxValue(99999);
    struct Case {
        std::vector<int> keys;  // -1 is backspace
        const char* text;
    } cases[] = {
        {{1, 2, 3}, "123"},
        {{0, 0, 7}, "7"},               // leading zeros do not pile up
        {{9, 9, 9, 9, 9, 9}, "99999"},  // the sixth digit would pass the maximum
        {{5, -1, -1, 4}, "4"},          // backspace past the start is harmless
        {{1, 10, 2}, "12"},             // a button with no digit types nothing
    };
    for (const Case& c : cases) {
        field->Clear();
        for (int k : c.keys)
            k < 0 ? field->Backspace() : (void)field->TypeDigit(k);
        EXPECT_EQ(field->GetText(), c.text);
    }
    EXPECT_EQ(field->Value(), 12);

    // A keypad button authored with a fixed digit.
    Button& seven =
        uitest::MakePanel(label->Rect(), "Seven", {0, 0}, {10, 10}).GetSceneObject().AddComponent<Button>();
    seven.SetOnClickCalls({ComponentCall(Ref<Component>(field), "TypeDigit", Value::FromInt(7))});
    seven.Press();
    EXPECT_EQ(field->GetText(), "127");
}

TEST_F(NumberFieldTest, TextThatIsNotAWholeNumberInRangeIsRefusedAndChangesNothing) {
    field->SetMaxValue(99999);
    ASSERT_TRUE(field->SetText("250"));
    for (const char* bad : {"12a", "-5", " 7", "7 ", "1e3", "3.5", "+1", "100000", "99999999999999999999",
                            "\xef\xbc\x95" /* a full-width 5 */, "0x10"}) {
        EXPECT_FALSE(field->SetText(bad)) << bad;
        EXPECT_EQ(field->GetText(), "250") << bad;
        EXPECT_EQ(field->Value(), 250) << bad;
    }
    EXPECT_TRUE(field->SetText("0042"));
    EXPECT_EQ(field->GetText(), "42");
    EXPECT_TRUE(field->SetText(""));
    EXPECT_FALSE(field->HasValue());
    EXPECT_EQ(label->GetText(), "coins") << "an empty field shows its placeholder";
    EXPECT_EQ(field->Value(), 0);

    // Lowering the maximum below what the field holds empties it rather than keep a number
    // outside its range.
    ASSERT_TRUE(field->SetText("500"));
    field->SetMaxValue(100);
    EXPECT_FALSE(field->HasValue());
}

TEST_F(NumberFieldTest, KeyboardDigitsTypeOnlyOnceTheFieldWasTapped) {
    Key(Key::Digit4);
    EXPECT_EQ(field->GetText(), "") << "keys went to a field nobody tapped";
    Input().QueuePointerDown({540, 960});
    engine.Step();
    Input().QueuePointerUp({540, 960});
    engine.Step();
    EXPECT_TRUE(field->IsFocused());
    for (engine::Key k : {Key::Digit4, Key::Digit2, Key::A, Key::Digit0, Key::Backspace})
        Key(k);
    EXPECT_EQ(field->GetText(), "42");
    EXPECT_EQ(label->GetText(), "42");
}

}  // namespace
