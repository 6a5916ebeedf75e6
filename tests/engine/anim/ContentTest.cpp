// Controllers and clips written as content: a figure template that animates from data, and the
// faults the loader and the asset checker refuse, with the file and JSON path of each.
#include <string>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/scene/Scene.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace animtest;

namespace {

// Runs a small set of JSON content through the asset checker and the game's loader. The fixture
// writes controllers, a clip, a figure template and a scene that refer to one another by name. One
// test shows that the set is sound and animates as written; the other copies it for each row of a
// table, spoils one file, and expects the checker and the loader to report the same fault. The
// table's search strings and JSON paths depend on the exact text and order of these constants, so
// an edit here may call for one there.
const char* FIGURE_CONTROLLER = R"({"type": "AnimatorController",
    "_parameters": [{"Name": "Running", "Type": "Bool"}, {"Name": "Variant", "Type": "Int"}],
    "_layers": [
        {"Name": "Base", "States": [{"Name": "Idle", "Clip": "Anim/Still"}, {"Name": "Run", "Clip": "Anim/Run"}],
         "Transitions": [
            {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Running"}], "Duration": 0.1},
            {"From": "Run", "To": "Idle", "Conditions": [{"Parameter": "Running", "Mode": "False"}], "Duration": 0.1}]},
        {"Name": "UpperBody", "Mask": ["Hips/Spine"],
         "States": [{"Name": "Empty"}, {"Name": "KnockBack", "Clip": "Anim/Swing"}],
         "Transitions": [{"From": "KnockBack", "To": "Empty", "HasExitTime": true, "Duration": 0.1}]}]})";

// Used by the scene's Scarecrow and not by the template, so a fault made here leaves the figure
// itself loadable.
const char* LEGS_CONTROLLER = R"({"type": "AnimatorController", "_layers": [{"Name": "Base",
    "States": [{"Name": "Kick", "Clip": "Anim/Kick"}]}]})";

// Turns the left leg by 30 degrees over one second, so half a second in it stands at 15. It
// touches no other part, which is why the Scarecrow can do with a hip and one leg.
const char* KICK_CLIP = R"({"type": "AnimationClip", "_length": 1, "_curves": [
    {"Path": "Hips/LegL", "Rotation": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 1, "Value": [30, 0, 0]}]}]})";

// The animator starts disabled: the figure stands in its authored pose until the game enables it.
const char* FIGURE_TEMPLATE = R"({"name": "Figure",
    "components": [{"type": "Animator", "enabled": false, "_controller": "Anim/Figure"}],
    "children": [{"name": "Hips", "children": [
        {"name": "Spine", "children": [{"name": "Head"},
                                       {"name": "ArmL", "transform": {"rotation": [10, 0, 0]}, "children": [{"name": "HandL"}]},
                                       {"name": "ArmR"}]},
        {"name": "LegL"}, {"name": "LegR"}]}]})";

// The Guard comes from the template and the Scarecrow is written out in place, so building this
// scene meets faults in either controller. The Scarecrow's place as second object is what
// `/objects/1` in the table refers to.
const char* YARD_SCENE = R"({"objects": [
    {"template": "Figure", "name": "Guard", "transform": {"position": [0, 0, 5]}},
    {"name": "Scarecrow", "components": [{"type": "Animator", "_controller": "Anim/Legs"}],
     "children": [{"name": "Hips", "children": [{"name": "LegL"}]}]}]})";

class ContentTest : public AnimFixture {
  protected:
    // Each test gets its own files on disk, all in place before anything is loaded.
    ContentTest() {
        Write("resources/Anim/Figure.json", FIGURE_CONTROLLER);
        Write("resources/Anim/Legs.json", LEGS_CONTROLLER);
        Write("resources/Anim/Kick.json", KICK_CLIP);
        Write("templates/Figure.template.json", FIGURE_TEMPLATE);
        Write("scenes/Yard.scene.json", YARD_SCENE);
    }
};

/// A fault made by changing one sound file: `find` replaced by `replace` (the whole file when
/// `find` is empty).
struct BadContent {
    // Names the case in the trace of a failing check.
    const char* what;
    const char* file;
    // Has to match the file's text exactly, spaces included. Only the first match is replaced.
    const char* find;
    const char* replace;
    // Compared as a part of the reported line, so it may stop before the end of the message, as
    // the case of two keys at one time does.
    const char* fault;  // after the asset folder
};

// Indices in the paths count from 0: with keys at 0, 0.5 and 0.25 s the fault lies at
// `Rotation/2`, the third key. The path names the place where the fault can be known, not always
// the file that was changed. A mask of `Hips/Chest` is valid within the controller and fails only
// against the figure that uses it, so the template is blamed. In the same way, giving Kick the
// clip `Anim/Run` is blamed on the scene, whose Scarecrow has no arm.
const BadContent BAD_CONTENT[] = {
    {"a condition on a parameter the controller does not declare", "resources/Anim/Figure.json",
     R"("Conditions": [{"Parameter": "Running"}])", R"("Conditions": [{"Parameter": "Runing"}])",
     "/resources/Anim/Figure.json: /_layers/0/Transitions/0/Conditions/0/Parameter: no parameter 'Runing' in "
     "the "
     "controller's _parameters"},
    {"a state naming a clip that does not exist", "resources/Anim/Figure.json", R"("Clip": "Anim/Run")",
     R"("Clip": "Anim/Sprint")",
     "/resources/Anim/Figure.json: /_layers/0/States/1/Clip: no resource 'Anim/Sprint'"},
    {"clip keys out of order", "resources/Anim/Swing.json", "",
     R"({"type": "AnimationClip", "_length": 1, "_curves": [{"Path": "Hips/Spine/ArmL",
         "Rotation": [{"Time": 0, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [9, 0, 0]}, {"Time": 0.25, "Value": [0, 0, 0]}]}]})",
     "/resources/Anim/Swing.json: /_curves/0/Rotation/2/Time: the key at 0.25 s does not come after the one "
     "before "
     "it (0.5 s)"},
    {"two keys at one time", "resources/Anim/Swing.json", "",
     R"({"type": "AnimationClip", "_length": 1, "_curves": [{"Path": "Hips/Spine/ArmL",
         "Position": [{"Time": 0.5, "Value": [0, 0, 0]}, {"Time": 0.5, "Value": [0, 1, 0]}]}]})",
     "/resources/Anim/Swing.json: /_curves/0/Position/1/Time: the key at 0.5 s does not come after"},
    {"a key outside the clip's length", "resources/Anim/Swing.json", "",
     R"({"type": "AnimationClip", "_length": 1, "_curves": [{"Path": "Hips/Spine/ArmL"},
         {"Path": "Hips/LegL", "Scale": [{"Time": 0, "Value": [1, 1, 1]}, {"Time": 1.5, "Value": [2, 2, 2]}]}]})",
     "/resources/Anim/Swing.json: /_curves/1/Scale/1/Time: the key at 1.5 s lies outside the clip (0 to 1 "
     "s)"},
    {"a clip without a length", "resources/Anim/Swing.json", R"("_length": 0.5)", R"("_length": 0)",
     "/resources/Anim/Swing.json: /_length: the length must be more than 0 seconds"},
    {"a quaternion that is not four numbers", "resources/Anim/Swing.json",
     R"({"Time": 0, "Value": [0, 0, 0]})", R"({"Time": 0, "Quaternion": [0, 0, 1]})",
     "/resources/Anim/Swing.json: /_curves/0/Rotation/0/Quaternion: expected [x, y, z, w]"},
    {"a mask path the template's figure does not have", "resources/Anim/Figure.json",
     R"("Mask": ["Hips/Spine"])", R"("Mask": ["Hips/Chest"])",
     "/templates/Figure.template.json: /components/0/_controller: the value was refused: layer 'UpperBody' "
     "masks "
     "'Hips/Chest', which 'Figure' does not have"},
    {"a clip animating a child the scene's object does not have", "resources/Anim/Legs.json",
     R"("Clip": "Anim/Kick")", R"("Clip": "Anim/Run")",
     "/scenes/Yard.scene.json: /objects/1/components/0/_controller: the value was refused: state 'Kick' of "
     "layer "
     "'Base' animates 'Hips/Spine/ArmL' (clip 'Anim/Run'), which 'Scarecrow' does not have"},
    {"a bool tested with a comparison", "resources/Anim/Figure.json", R"({"Parameter": "Running"})",
     R"({"Parameter": "Running", "Mode": "Greater"})",
     "/resources/Anim/Figure.json: /_layers/0/Transitions/0/Conditions/0/Mode: 'Running' is a bool "
     "parameter: the "
     "mode must be True or False"},
    {"an int compared with a fraction", "resources/Anim/Figure.json", R"({"Parameter": "Running"})",
     R"({"Parameter": "Variant", "Mode": "Equals", "Threshold": 1.5})",
     "/resources/Anim/Figure.json: /_layers/0/Transitions/0/Conditions/0/Threshold: 'Variant' is an int "
     "parameter"},
    {"a transition to a state the layer does not have", "resources/Anim/Figure.json",
     R"("From": "Idle", "To": "Run")", R"("From": "Idle", "To": "Jog")",
     "/resources/Anim/Figure.json: /_layers/0/Transitions/0/To: no state 'Jog' in layer 'Base'"},
    {"a transition that would fire on every frame", "resources/Anim/Figure.json",
     R"("Conditions": [{"Parameter": "Running", "Mode": "False"}], )", "",
     "/resources/Anim/Figure.json: /_layers/0/Transitions/1: a transition needs a condition or an exit time"},
    {"an exit time on a state without a clip", "resources/Anim/Figure.json",
     R"("From": "KnockBack", "To": "Empty")", R"("From": "Empty", "To": "KnockBack")",
     "/resources/Anim/Figure.json: /_layers/1/Transitions/0/HasExitTime: the state 'Empty' has no clip"},
    {"two states of one name", "resources/Anim/Figure.json", R"({"Name": "KnockBack", "Clip")",
     R"({"Name": "Empty", "Clip")",
     "/resources/Anim/Figure.json: /_layers/1/States/1/Name: the state 'Empty' is there twice in layer "
     "'UpperBody'"},
    {"a parameter declared twice", "resources/Anim/Figure.json", R"({"Name": "Variant", "Type": "Int"})",
     R"({"Name": "Running", "Type": "Int"})",
     "/resources/Anim/Figure.json: /_parameters/1/Name: the parameter 'Running' is declared twice"},
    {"a behaviour that is no behaviour", "resources/Anim/Figure.json", R"({"Name": "Empty"})",
     R"({"Name": "Empty", "Behaviours": ["Anim/Kick"]})",
     "/resources/Anim/Figure.json: /_layers/1/States/0/Behaviours/0: resource 'Anim/Kick' is not a "
     "StateBehaviour"},
};

}  // namespace

TEST_F(ContentTest, AFigureTemplateAnimatesFromDataOnceTheGameEnablesIt) {
    // The unspoiled set must pass, or the faults found in the other test could not be put down to
    // its edits.
    AssetReport report = CheckAssets(files.Dir());
    EXPECT_TRUE(report.faults.empty()) << (report.faults.empty() ? "" : report.faults.front());

    auto figureTemplate = Template::Load("Figure");
    ASSERT_TRUE(figureTemplate);
    SceneObject* figure = Instantiate(*figureTemplate);
    ASSERT_NE(figure, nullptr);
    Animator* animator = figure->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->Controller());
    // The template names the controller by its resource name, and the loader has turned that into
    // the loaded controller.
    EXPECT_EQ(animator->Controller()->ResourceName(), "Anim/Figure");
    EXPECT_FALSE(animator->Enabled());
    engine.RunFrames(10);
    // The 10 degrees are the template's own rotation for ArmL; a running animator would have put
    // the arm at 0, as in Still.
    EXPECT_NEAR(TurnX(*animator, ARM), 10.0f, DEGREES) << "disabled: the authored pose stays";

    animator->SetEnabled(true);
    animator->SetBool("Running", true);
    // Six frames are 0.1 s, the whole length of the fade from Idle to Run, so both parts have
    // arrived at 90.
    engine.RunFrames(6);
    EXPECT_NEAR(TurnX(*animator, ARM), 90.0f, DEGREES);
    EXPECT_NEAR(TurnX(*animator, LEG), 90.0f, DEGREES);
    // Base has no state of this name, so the upper body's layer takes it.
    ASSERT_TRUE(animator->Play("KnockBack"));
    engine.RunFrames(15);  // the swing of the upper body, half way
    EXPECT_NEAR(TurnX(*animator, ARM), 60.0f, DEGREES);
    // The leg lies outside the mask `Hips/Spine`, so it keeps running while the arm swings.
    EXPECT_NEAR(TurnX(*animator, LEG), 90.0f, DEGREES);

    // The scene's own figure and the template instance in it load with their controllers.
    Scene& yard = engine.CreateScene("Yard");
    ASSERT_TRUE(db.BuildScene(yard, "Yard"));
    SceneObject* scarecrow = SceneObject::Find("Scarecrow");
    ASSERT_NE(scarecrow, nullptr);
    // Half a second into the one-second kick, half of its 30 degrees.
    engine.RunFrames(30);
    Animator& legs = *scarecrow->GetComponent<Animator>();
    EXPECT_NEAR(TurnX(legs, "Hips/LegL"), 15.0f, DEGREES);
}

TEST_F(ContentTest, FaultsAreRefusedWithTheFileAndPathWhereTheyAreMade) {
    for (const BadContent& bad : BAD_CONTENT) {
        SCOPED_TRACE(bad.what);
        // A fresh copy of the sound files for each case, so one case's fault cannot show up in the
        // next.
        testsupport::TempAssets folder(files.Dir());
        std::string text;
        {
            // The inner block closes the file before the same path is written again.
            std::ifstream in(folder.Path() / bad.file);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (*bad.find) {
            auto at = text.find(bad.find);
            // Catches a search string that no longer fits the content, where the case would
            // otherwise test an unchanged file. It ends the whole test, so the cases after it do
            // not run.
            ASSERT_NE(at, std::string::npos) << "the case does not apply to " << bad.file;
            text.replace(at, std::string(bad.find).size(), bad.replace);
        } else {
            text = bad.replace;
        }
        folder.Write(bad.file, text);

        // Faults are reported with the asset folder in front, which differs from copy to copy and
        // so cannot stand in the table.
        const std::string expected = folder.Dir() + bad.fault;
        AssetReport report = CheckAssets(folder.Dir());
        // One mistake may lead to several reports, so it is enough that the expected one is among
        // them.
        bool found = false;
        for (const std::string& f : report.faults)
            found = found || f.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected: " << expected
                           << "\nfirst fault: " << (report.faults.empty() ? "(none)" : report.faults.front());

        // The game's loader refuses the same: the figure is not made.
        Engine game;
        // This engine has its own asset database, so nothing loaded earlier from the sound files
        // can stand in for the spoiled ones. The root must be set before the first load.
        game.GetSystem<AssetDatabase>().SetRoot(folder.Dir());
        testsupport::LogCapture log;
        auto figureTemplate = Template::Load("Figure");
        // The template itself loads in every case; the refusal comes when an object is made from
        // it.
        ASSERT_TRUE(figureTemplate);
        // True only for the case blamed on the scene: its fault is in the Scarecrow's controller,
        // which the template does not use.
        const bool templateFine = std::string(bad.fault).find("Yard.scene") != std::string::npos;
        EXPECT_EQ(Instantiate(*figureTemplate) != nullptr, templateFine);
        // The scene holds both figures, so it fails in every case, whichever controller is
        // spoiled.
        EXPECT_FALSE(game.GetSystem<AssetDatabase>().BuildScene(game.CreateScene("Yard"), "Yard"));
        // The capture began before the template was loaded, so the fault counts whether making the
        // figure or building the scene logged it.
        EXPECT_TRUE(log.Contains(expected));
    }
}
