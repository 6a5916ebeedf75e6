// UI authored as data: rect blocks, required rects, references and calls, writing back, the
// checker's faults, and fonts named by resources.
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "tests/support/TempAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/SceneWriter.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/ClickTarget.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::Near;

namespace {

// Reads a whole file as text. A file that cannot be opened gives an empty string and no error, so
// a wrong path shows up only later, in whatever uses the text.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder with the shipped fonts, the scene list and one UI scene "Hud".
class ContentTest : public ::testing::Test {
  protected:
    // Writes the files before the database is pointed at the folder. The journal is static and
    // keeps lines from earlier tests in the same process, so it is cleared here for the exact
    // comparison of its contents later.
    void SetUp() override {
        for (const char* f : {"Default", "Black", "Icons"})
            assets.Write(
                std::string("resources/Fonts/") + f + ".json",
                ReadFile(std::string(CATCHBACK_SOURCE_DIR) + "/assets/resources/Fonts/" + f + ".json"));
        // "Broken" is listed with no file behind it yet: the test of faulty data writes that scene
        // anew for each of its cases.
        assets.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Hud", "Broken"]})");
        assets.Write("scenes/Hud.scene.json", HUD);
        uitest::ClickTarget::Journal().clear();
        engine.GetSystem<AssetDatabase>().SetRoot(assets.Dir());
    }

    // "Switch" and "Mark" have no "rect" key although they carry images, which lets the load test
    // check that an Image brings its own rect. References such as "Canvas/Logic" are paths from
    // the root object, so renaming an object here means changing them and the tests' Find calls
    // too.
    static constexpr const char* HUD = R"({
    "objects": [{
        "name": "Canvas",
        "rect": {},
        "components": [{"type": "Canvas", "_sortOrder": 3}, {"type": "CanvasScaler", "_matchWidthOrHeight": 1}],
        "children": [
            {"name": "Window", "rect": {"anchors": "Stretch", "sizeDelta": [0, 0]},
             "components": [{"type": "CanvasGroup", "_alpha": 0.5}],
             "children": [
                {"name": "Play",
                 "rect": {"anchors": "Bottom", "pivot": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [400, 160]},
                 "components": [
                    {"type": "Image", "_color": "#ff7a45", "_cornerRadius": 80},
                    {"type": "Button", "_onClick": [{"target": "Canvas/Logic", "method": "OnClickPlay"}]}],
                 "children": [{"name": "Label", "rect": {"anchors": "Stretch", "sizeDelta": [0, 0]},
                               "components": [{"type": "Text", "_text": "<b>PLAY</b>", "_fontSize": 80}]}]},
                {"name": "Switch",
                 "components": [
                    {"type": "Image"},
                    {"type": "Toggle", "_isOn": true, "_graphic": "Canvas/Window/Switch/Mark",
                     "_onValueChanged": [{"target": "Canvas/Logic", "method": "OnToggled"}]}],
                 "children": [{"name": "Mark", "components": [{"type": "Image", "_color": [0.2, 0.8, 0.3]}]}]}
             ]},
            {"name": "Logic", "components": [{"type": "UiTestClickTarget"}]}
        ]
    }]
})";

    // Members are destroyed in reverse order, so the engine goes first, while the screen size and
    // the asset folder are still in place.
    uitest::ScreenSize screen{540, 960};
    testsupport::TempAssets assets;
    Engine engine;
};

// Follows one scene from data to behaviour: first the loaded values and resolved references, then
// real taps that must end in the authored calls.
TEST_F(ContentTest, AUiSceneLoadsWithItsRectsAndCallsAndClicks) {
    Scene* scene = SceneManager::LoadScene("Hud");
    ASSERT_NE(scene, nullptr);
    SceneObject* canvasObject = SceneObject::Find("Canvas");
    ASSERT_NE(canvasObject, nullptr);
    Canvas& canvas = *canvasObject->GetComponent<Canvas>();
    EXPECT_EQ(canvas.SortOrder(), 3);
    // No frame has been stepped yet, so the canvas is refreshed by hand before any size or world
    // rect is read.
    canvas.Refresh();
    // The 540 x 960 screen shows one canvas unit as half a pixel, so the canvas measures 540 / 0.5
    // = 1080 by 960 / 0.5 = 1920 units.
    EXPECT_TRUE(Near(canvas.Rect().Size(), {1080, 1920}));

    SceneObject* play = SceneObject::Find("Canvas/Window/Play");
    ASSERT_NE(play, nullptr);
    RectTransform& r = *play->GetComponent<RectTransform>();
    EXPECT_EQ(r.Anchors(), AnchorPreset::Bottom);
    EXPECT_TRUE(Near(r.WorldRect().Min(), {170, 100}));  // (540 - 200, 200) units at half a pixel
    EXPECT_FLOAT_EQ(play->GetComponent<Image>()->CornerRadius(), 80);
    EXPECT_EQ(SceneObject::Find("Canvas/Window/Play/Label")->GetComponent<Text>()->GetText(), "<b>PLAY</b>");
    EXPECT_FLOAT_EQ(SceneObject::Find("Canvas/Window")->GetComponent<CanvasGroup>()->Alpha(), 0.5f);

    // The switch got the rect its image needs, and its reference resolved to the mark.
    SceneObject* sw = SceneObject::Find("Canvas/Window/Switch");
    ASSERT_NE(sw->GetComponent<RectTransform>(), nullptr);
    Toggle& toggle = *sw->GetComponent<Toggle>();
    EXPECT_EQ(toggle.CheckGraphic(), SceneObject::Find("Canvas/Window/Switch/Mark")->GetComponent<Image>());
    EXPECT_TRUE(toggle.IsOn());

    // A tap on the button calls the authored method; a tap on the switch passes its state.
    InputSystem& in = engine.GetSystem<InputSystem>();
    // The centre of the button: 400 x 160 units are 200 x 80 pixels, which from its corner at
    // (170, 100) reach to (370, 180). Down and up are both queued before one step, so a tap within
    // a single frame has to count as a click.
    in.QueuePointerDown({270, 140});
    in.QueuePointerUp({270, 140});
    engine.Step();
    // The centre of the screen, where the switch lies because its data gives it no position.
    in.QueuePointerDown({270, 480});
    in.QueuePointerUp({270, 480});
    engine.Step();
    // The toggle starts on, so the tap passes false and writes "Logic.off". The list is compared
    // whole: it also proves that loading "_isOn": true made no call of its own.
    EXPECT_EQ(uitest::ClickTarget::Journal(), (std::vector<std::string>{"Logic.play", "Logic.off"}));
}

// Writes the loaded scene, loads that text and writes it again. The two written texts are
// compared, not the text and HUD, so the writer is free to lay out its JSON differently from the
// authored form.
TEST_F(ContentTest, WrittenUiReadsBackTheSame) {
    Scene* scene = SceneManager::LoadScene("Hud");
    ASSERT_NE(scene, nullptr);
    std::string written = SceneWriter::WriteScene(*scene);
    EXPECT_NE(written.find("\"rect\""), std::string::npos);
    // The rect must come out under its own key: the loader refuses a component of type
    // "RectTransform", so a scene written that way could not be loaded again.
    EXPECT_EQ(written.find("\"RectTransform\""), std::string::npos);
    EXPECT_NE(written.find("\"anchoredPosition\""), std::string::npos);
    // Replaces the authored scene, so the second load reads the writer's own output.
    assets.Write("scenes/Hud.scene.json", written);
    Scene* again = SceneManager::LoadScene("Hud");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SceneWriter::WriteScene(*again), written);
}

// Each case holds one mistake and the path that must be reported for it. The path walks the JSON
// from the root with array indices from 0, so "/objects/0/components/0/_font" is the font of the
// first component of the first object.
TEST_F(ContentTest, FaultyUiDataIsRefusedWithItsPath) {
    struct Case {
        const char* scene;
        const char* fault;
    } cases[] = {
        {R"({"objects": [{"name": "A", "rect": {"anchorMn": [0, 0]}}]})",
         "/objects/0/rect/anchorMn: unknown key"},
        {R"({"objects": [{"name": "A", "rect": {"pivot": 3}}]})", "/objects/0/rect/pivot: expected [x, y]"},
        {R"({"objects": [{"name": "A", "rect": {"anchors": "Middle"}}]})",
         "/objects/0/rect/anchors: unknown member 'Middle' of AnchorPreset"},
        {R"({"objects": [{"name": "A", "components": [{"type": "RectTransform"}]}]})",
         "/objects/0/components/0/type: RectTransform is set with the \"rect\" key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "_font": "Fonts/Nope"}]}]})",
         "/objects/0/components/0/_font: no resource 'Fonts/Nope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        assets.Write("scenes/Broken.scene.json", c.scene);
        std::vector<std::string> faults;
        // Each case gets its own list and a sink that fills it, so a fault from one case cannot
        // satisfy the next.
        engine.GetSystem<AssetDatabase>().SetFaultSink([&](const std::string& f) { faults.push_back(f); });
        EXPECT_EQ(SceneManager::LoadScene("Broken"), nullptr);
        ASSERT_FALSE(faults.empty());
        // The text is searched for, not compared whole, because the fault may begin with the
        // folder, which belongs to this run. Just the first fault counts.
        EXPECT_NE(faults.front().find(std::string("Broken.scene.json: ") + c.fault), std::string::npos)
            << faults.front();
    }
}

// Checks a folder of assets without loading a scene or making an engine in the test. The data
// holds two mistakes, a method name and an argument type, which must surface one after the other.
TEST(ContentCheckTest, TheCheckerRefusesAClickOnAMethodThatIsNotThere) {
    testsupport::TempAssets assets;
    assets.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Menu"]})");
    assets.Write("scenes/Menu.scene.json", R"({"objects": [{
        "name": "Canvas", "rect": {}, "components": [{"type": "Canvas"}, {"type": "UiTestClickTarget"}],
        "children": [
            {"name": "Ok", "components": [{"type": "Image"},
                {"type": "Button", "_onClick": [{"target": "Canvas", "method": "OnClickPlay"},
                                               {"target": "Canvas", "method": "OnClickNope"}]}]},
            {"name": "Sound", "components": [{"type": "Image"},
                {"type": "Toggle", "_onValueChanged": [{"target": "Canvas", "component": "UiTestClickTarget",
                                                       "method": "OnLevel", "argument": "three"}]}]}
        ]}]})");
    AssetReport report = CheckAssets(assets.Dir());
    // One fault is expected although the toggle's argument is wrong too. The message prints the
    // first fault only if there is one, as indexing an empty list would be undefined.
    ASSERT_EQ(report.faults.size(), 1u) << (report.faults.empty() ? "" : report.faults[0]);
    const std::string file = assets.Dir() + "/scenes/Menu.scene.json: ";
    // Children/0 is "Ok", components/1 its Button and _onClick/1 the second call. The first call
    // is valid, so the index shows that the checker points at the entry and not just at the list.
    EXPECT_EQ(report.faults[0],
              file +
                  "/objects/0/children/0/components/1/_onClick/1: 'Canvas' has no component "
                  "with a method 'OnClickNope'");

    // Once the first fault is mended the checker gets to the toggle's argument.
    std::string text = ReadFile(assets.Path() / "scenes/Menu.scene.json");
    // Both names are 11 characters long. If the old name were not in the text, find would give
    // npos and replace would throw std::out_of_range, so the test cannot go on with unmended data.
    text.replace(text.find("OnClickNope"), 11, "OnClickPlay");
    assets.Write("scenes/Menu.scene.json", text);
    report = CheckAssets(assets.Dir());
    ASSERT_EQ(report.faults.size(), 1u);
    // OnLevel takes an int and the data gives the string "three", so the path ends at the argument
    // itself.
    EXPECT_EQ(report.faults[0],
              file + "/objects/0/children/1/components/1/_onValueChanged/0/argument: expected integer");
}

// The cases cover folder, ending and existence. The second begins with the font folder but climbs
// three levels to /etc/passwd.ttf, so comparing the start of the raw path would let it through.
// The last has a proper folder and ending and fails just because the file is absent.
TEST(FontTest, FontFilesComeOnlyFromTheFontFolder) {
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"/etc/passwd", "must be under /usr/share/fonts/"},
        {"/usr/share/fonts/../../../etc/passwd.ttf", "must be under /usr/share/fonts/"},
        {"fonts/Local.ttf", "must be under /usr/share/fonts/"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.pfb", "is not a .ttf or .otf file"},
        {"/usr/share/fonts/truetype/missing/Missing-Bold.ttf",
         "font file /usr/share/fonts/truetype/missing/"
         "Missing-Bold.ttf is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(Font::FromFile(c.path, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // This needs the font installed on the machine running the test; if it is not, the assertion
    // stops here and prints the reason.
    auto font = Font::FromFile("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_NE(font->Find('A').font, nullptr);
    EXPECT_EQ(font->Find(0xE8B8).font, nullptr);  // icons live in the icon face
}

// Runs the same check on three sets of assets: one installed font, a missing font that another
// falls back on, and the shipped fonts. All three engines live until the test ends, so each check
// is handed the database it is to use.
TEST(FontTest, AMissingFontFileStopsStartUpWithOneMessageNamingIt) {
    testsupport::TempAssets assets;
    assets.Write(
        "resources/Fonts/Default.json",
        R"({"type": "Font", "_file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf"})");
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
    db.SetRoot(assets.Dir());
    EXPECT_EQ(Font::CheckInstalled(db), "");

    assets.Write("resources/Fonts/Icons.json",
                 R"({"type": "Font", "_file": "/usr/share/fonts/truetype/gone/Gone.ttf"})");
    // The default face falls back on the missing one: that is no second missing file.
    assets.Write(
        "resources/Fonts/Default.json",
        R"({"type": "Font", "_file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                     "_fallback": "Fonts/Icons"})");
    // A new engine brings its own database, so the rewritten files are not checked through the one
    // that has already read the old Default.json.
    Engine fresh;
    AssetDatabase& db2 = fresh.GetSystem<AssetDatabase>();
    db2.SetRoot(assets.Dir());
    testsupport::LogCapture log;
    std::string message = Font::CheckInstalled(db2);
    // The message must name both the asset that asks for the font and the font file itself, so the
    // reader knows what to install and who needs it.
    EXPECT_NE(message.find("Fonts/Icons.json"), std::string::npos) << message;
    EXPECT_NE(message.find("/usr/share/fonts/truetype/gone/Gone.ttf is missing"), std::string::npos)
        << message;
    EXPECT_EQ(message.find('\n'), std::string::npos);  // one line: only that file is missing

    // The shipped fonts are all installed (make deps brings them).
    Engine shipped;
    // Uses the source tree's real assets, so this last check depends on the fonts installed on the
    // machine.
    AssetDatabase& db3 = shipped.GetSystem<AssetDatabase>();
    db3.SetRoot(std::string(CATCHBACK_SOURCE_DIR) + "/assets");
    EXPECT_EQ(Font::CheckInstalled(db3), "");
}

}  // namespace
