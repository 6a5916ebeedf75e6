/*
 * Feeds broken asset files to the loaders and to CheckAssets, and checks that each refusal is
 * reported with the file and the JSON path of the fault. The tests work on a scratch copy of the
 * fixture folder: they damage it, point an engine's AssetDatabase at it, load, and compare the
 * captured log or the checker's report with the expected text. Loads that fail must also leave the
 * object count as it was. The Journal and Survivor::First() outlive a single test, so tests that
 * rely on them reset them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetChecker.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildOrigins.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace assettest;
using testsupport::LogCapture;

namespace {

// One damaged file and the error it must cause. A row needs no code of its own: adding it to the
// table runs it through all the load paths and the checker.
struct BadFile {
    // Also becomes the test's name, so it must stay unique after every character that is not a
    // letter or digit has turned into an underscore.
    const char* what;
    const char* file;  // written over the fixture, relative to the asset folder
    // Replaces the whole file. In the first row the comma after "Level" is column 30, so the
    // parser stops at the closing brace in column 31.
    const char* text;
    // Matched as a substring, so a row may stop early, as the one ending in "(in the instance at "
    // does. The place is a JSON pointer, where a slash inside a key is written ~1: the key
    // "Body/Tail" appears as Body~1Tail.
    const char* fault;  // expected in the error, after the asset folder
};

// Every case is loaded as the "Level" scene (directly or through its Enemy template).
const BadFile BAD_FILES[] = {
    {"does not parse", "scenes/Level.scene.json", R"({"objects": [{"name": "Level",}]})",
     "/scenes/Level.scene.json: /objects/0: parse error at line 1, column 31"},
    {"number too large for a double", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "transform": {"position": [0, -1e400, 0]}}]})",
     "/scenes/Level.scene.json: /objects/0/transform/position/1: number overflow parsing '-1e400'"},
    {"unknown component", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Jetpack"}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/type: unknown component 'Jetpack'"},
    {"unknown field", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Health", "_hpp": 2}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_hpp: unknown field '_hpp' of Health"},
    {"wrong type", "scenes/Level.scene.json",
     R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C", "components": [{"type": "Sampler", "_speed": "fast"}]}]})",
     "/scenes/Level.scene.json: /objects/2/components/0/_speed: expected number (found string)"},
    {"wrong list element", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Sampler", "_numbers": [1, 2.5]}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_numbers/1: expected integer (found number)"},
    {"unknown enum member", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Sampler", "_kind": "Flying"}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_kind: unknown member 'Flying' of Kind"},
    {"unknown record field", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Sampler", "_route": [{"Label": "a"}, {"Time": 1}]}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_route/1/Time: unknown field 'Time' of Waypoint"},
    {"reference to nothing", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Sampler", "_target": "L/Missing"}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_target: no object at 'L/Missing'"},
    {"reference to an object without the component", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "children": [{"name": "C"}], "components": [{"type": "Sampler", "_group": [], "_partner": "L/C"}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_partner: 'L/C' has no Sampler"},
    {"unknown tag", "scenes/Level.scene.json", R"({"objects": [{"name": "L", "tag": "Boss"}]})",
     "/scenes/Level.scene.json: /objects/0/tag: unknown tag 'Boss'"},
    {"unknown layer", "scenes/Level.scene.json", R"({"objects": [{"name": "L", "layer": "Water"}]})",
     "/scenes/Level.scene.json: /objects/0/layer: unknown layer 'Water'"},
    {"misspelt key", "scenes/Level.scene.json", R"({"objects": [{"nmae": "L"}]})",
     "/scenes/Level.scene.json: /objects/0/nmae: unknown key 'nmae'"},
    {"missing template", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "children": [{"template": "Ghost"}]}]})",
     "/scenes/Level.scene.json: /objects/0/children/0/template: no template 'Ghost'"},
    {"override of a missing child", "scenes/Level.scene.json",
     R"({"objects": [{"template": "Enemy", "overrides": {"Body/Tail": {"active": false}}}]})",
     "/scenes/Level.scene.json: /objects/0/overrides/Body~1Tail: no object 'Body/Tail' in template 'Enemy'"},
    {"missing resource", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Sampler", "_tuning": "Tunning"}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/0/_tuning: no resource 'Tunning'"},
    {"call to a missing method", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Health"}, {"type": "Sampler", "_onClick": {"target": "L", "method": "Fly"}}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/1/_onClick: 'L' has no component with a method 'Fly'"},
    {"call with an argument that does not fit", "scenes/Level.scene.json",
     R"({"objects": [{"name": "L", "components": [{"type": "Health"}, {"type": "Sampler", "_onClick": {"target": "L", "method": "SetShielded", "argument": "yes"}}]}]})",
     "/scenes/Level.scene.json: /objects/0/components/1/_onClick/argument: expected boolean"},
    {"fault inside a template", "templates/Enemy.template.json",
     R"({"name": "Enemy", "components": [{"type": "Health", "_hp": "lots"}]})",
     "/templates/Enemy.template.json: /components/0/_hp: expected integer (found string) (in the instance "
     "at "},
    {"reference inside a template to nothing", "templates/Enemy.template.json",
     R"({"name": "Enemy", "components": [{"type": "Health", "_head": "Body/Head"}]})",
     "/templates/Enemy.template.json: /components/0/_head: no object at 'Body/Head'"},
};

// Member order matters: db is bound from engine, so engine must be declared above it, and scratch
// stands first so that the folder outlives the engine that reads it.
class BadFiles : public ::testing::TestWithParam<BadFile> {
  protected:
    void SetUp() override {
        // Both are shared between tests; entries or state left by an earlier case would otherwise
        // show up in this one.
        Journal().clear();
        Survivor::First().Reset();
        // The damage is done before the database gets its root, so the database never sees the
        // sound version of the file.
        scratch.Write(GetParam().file, GetParam().text);
        db.SetRoot(scratch.Dir());
    }
    // Runs while the fixture's engine still exists, since members are destroyed only after
    // TearDown.
    void TearDown() override { Survivor::First().Reset(); }
    ScratchAssets scratch;
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
};

}  // namespace

// Tries the same bad file by an additive load, a single load, an asynchronous additive load and
// finally the checker. Main is loaded first so that there is a living world the failures could
// harm.
TEST_P(BadFiles, AreRejectedWithFileAndPathAndLeaveNothing) {
    const BadFile& bad = GetParam();
    std::string expected = scratch.Dir() + bad.fault;
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    engine.Step();
    // Taken after a step with only Main loaded; each failed load below must come back to exactly
    // this number.
    std::size_t objects = engine.ObjectCount();
    // Drops what loading Main may have recorded, so that the check for an empty journal further
    // down speaks only of the rejected file.
    Journal().clear();

    {
        // Each attempt has its own capture, so a message from one load cannot satisfy the check of
        // the next.
        LogCapture log;
        EXPECT_EQ(SceneManager::LoadScene("Level", true), nullptr);
        EXPECT_TRUE(log.Contains(expected))
            << "expected: " << expected << "\ngot: " << (log.lines.empty() ? "" : log.lines[0].text);
        EXPECT_EQ(engine.ObjectCount(), objects);
        // Still just Main: a failed additive load does not leave a scene in the count.
        EXPECT_EQ(SceneManager::SceneCount(), 1);
    }
    {
        LogCapture log;
        // Without the second argument the load would replace Main, so here the name of the active
        // scene is checked as well as the object count.
        EXPECT_EQ(SceneManager::LoadScene("Level"), nullptr) << "a failed single load keeps the old world";
        EXPECT_TRUE(log.Contains(expected));
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
        EXPECT_EQ(engine.ObjectCount(), objects);
    }
    {
        LogCapture log;
        AsyncOperation op = SceneManager::LoadSceneAsync("Level", true);
        // The load does not finish inside the call; the frames give it time to run and fail before
        // the operation is queried.
        engine.RunFrames(2);
        EXPECT_TRUE(op.IsDone());
        EXPECT_FALSE(op.Succeeded());
        EXPECT_TRUE(log.Contains(expected));
        EXPECT_EQ(engine.ObjectCount(), objects);
        // Unlike the synchronous loads, the failed asynchronous one still has a scene at index 1.
        // The assertion stops the test here if it has not, because the next line dereferences it.
        ASSERT_NE(SceneManager::GetSceneAt(1), nullptr);
        EXPECT_FALSE(SceneManager::GetSceneAt(1)->IsLoaded()) << "the failed scene never reports loaded";
    }
    // Covers all three attempts, as the journal was last cleared before the first of them.
    EXPECT_TRUE(Journal().empty()) << "no hook ran for anything of the rejected file";
    engine.Step();  // the game keeps running

    // The checker reads the same folder without going through this engine's loads. The fault is
    // searched for among all those reported, since one bad template can also spoil the scenes that
    // use it.
    AssetReport report = CheckAssets(scratch.Dir());
    bool found = false;
    for (auto& f : report.faults)
        found = found || f.find(expected) != std::string::npos;
    EXPECT_TRUE(found) << "the checker reports the same fault";
}

// GoogleTest accepts only letters, digits and underscores in these names, so "does not parse"
// becomes does_not_parse.
INSTANTIATE_TEST_SUITE_P(Assets, BadFiles, ::testing::ValuesIn(BAD_FILES), [](const auto& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// The sound child "Ok" comes before the faulty one, so the test shows that the good part of a
// template is not left behind when a later part fails.
TEST(BadTemplates, AFaultyTemplateInstantiatesNothing) {
    ScratchAssets scratch;
    scratch.Write(
        "templates/Enemy.template.json",
        R"({"name": "Enemy", "children": [{"name": "Ok", "components": [{"type": "Health"}]}, {"name": "Bad", "components": [{"type": "Health", "_head": "Nope"}]}]})");
    Journal().clear();
    Engine engine;
    engine.GetSystem<AssetDatabase>().SetRoot(scratch.Dir());
    auto t = Template::Load("Enemy");
    // Loading succeeds despite the dangling reference; it is Instantiate that has to resolve
    // "Nope" and fails.
    ASSERT_TRUE(t);
    std::size_t objects = engine.ObjectCount();
    // Starts after the load, so the message it catches must come from Instantiate.
    LogCapture log;
    EXPECT_EQ(Instantiate(*t), nullptr);
    EXPECT_TRUE(
        log.Contains("/templates/Enemy.template.json: /children/1/components/0/_head: no object at 'Nope'"));
    EXPECT_EQ(engine.ObjectCount(), objects);
    EXPECT_TRUE(Journal().empty());
}

// Each text replaces Tuning.json and must give an empty result with one logged error. A fault in a
// field is placed at that field, while a file of the wrong shape or one cut short is placed at the
// root, "/:". The value 1e400 is refused because the largest double is about 1.8e308.
TEST(BadResources, FaultyResourcesLoadAsEmptyWithTheirFault) {
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {R"({"type": "Tuning", "_throwPower": "hard"})",
         "/resources/Tuning.json: /_throwPower: expected number (found string)"},
        {R"({"type": "Tuning", "_power": 1})",
         "/resources/Tuning.json: /_power: unknown field '_power' of Tuning"},
        {R"({"type": "Tunings"})", "/resources/Tuning.json: /type: unknown resource type 'Tunings'"},
        {R"({"_throwPower": 1})", "/resources/Tuning.json: /type: expected the resource type name"},
        {R"([1, 2])", "/resources/Tuning.json: /: expected an object"},
        {R"({"type": "Tuning", )", "/resources/Tuning.json: /: parse error"},
        {R"({"type": "Tuning", "_throwPower": 1e400})",
         "/resources/Tuning.json: /_throwPower: number overflow parsing '1e400'"},
        {"", "/resources/Tuning.json: /: parse error at line 1, column 1"},
    };
    // Failures are cached, so each case needs a fresh engine and folder; with a shared engine the
    // second case could be answered from the first one's failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchAssets scratch;
        scratch.Write("resources/Tuning.json", c.text);
        Engine engine;
        engine.GetSystem<AssetDatabase>().SetRoot(scratch.Dir());
        LogCapture log;
        EXPECT_FALSE(Resources::Load<Tuning>("Tuning"));
        // The repeated load is deliberate: it must fail again without adding a second error to the
        // count below.
        EXPECT_FALSE(Resources::Load<Tuning>("Tuning"));
        EXPECT_EQ(log.ErrorCount(), 1) << "reported once: the failure is cached too";
        EXPECT_TRUE(log.Contains(scratch.Dir() + c.fault)) << (log.lines.empty() ? "" : log.lines[0].text);
    }
}

TEST(BadResources, AResourceThatIsNoFileIsAFaultWhereAMissingOneIsAWarning) {
    ScratchAssets scratch;
    // The file has to go first, because a directory cannot be created under a name that a regular
    // file holds.
    std::filesystem::remove(scratch.Path() / "resources/Tuning.json");
    std::filesystem::create_directories(scratch.Path() / "resources/Tuning.json");
    Engine engine;
    engine.GetSystem<AssetDatabase>().SetRoot(scratch.Dir());
    LogCapture log;
    EXPECT_FALSE(Resources::Load<Tuning>("Tuning"));
    EXPECT_TRUE(log.Contains(scratch.Dir() + "/resources/Tuning.json: is not a file"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(Resources::Load<Tuning>("Absent"));
    // The count is still the 1 from the directory above, so the message for 'Absent' was logged
    // below error level.
    EXPECT_EQ(log.ErrorCount(), 1) << "a missing resource is the caller's business";
    EXPECT_TRUE(log.Contains("no resource 'Absent'"));
}

TEST(Checker, TheFixtureFolderIsClean) {
    AssetReport report = CheckAssets(DataDir());
    EXPECT_TRUE(report.faults.empty()) << (report.faults.empty() ? "" : report.faults[0]);
    // An exact count, so that a file the checker silently skips is noticed. It has to be changed
    // when checked files are added to or removed from the fixture folder.
    EXPECT_EQ(report.filesChecked, 7);
}

// One run must collect everything instead of stopping at the first fault, so the faults are spread
// over scenes, templates and resources.
TEST(Checker, ReportsEveryFaultAndUnlistedScenes) {
    ScratchAssets scratch;
    scratch.Write("scenes/Level.scene.json", R"({"objects": [{"name": "L", "tag": "Boss"}]})");
    scratch.Write("templates/Broken.template.json", R"({"name": "B", "components": [{"type": "Nope"}]})");
    // Templates in folders ("Enemies/Melee") are content like any other.
    scratch.Write("templates/Kinds/Nested.template.json",
                  R"({"name": "N", "components": [{"type": "Nope"}]})");
    scratch.Write("resources/Bad.json", R"({"type": "Tuning", "_throwPower": true})");
    // Valid in itself; its one offence is that the scene list does not name it, which gives a
    // warning and not a fault.
    scratch.Write("scenes/Orphan.scene.json", R"({"objects": []})");
    scratch.Write("resources/Huge.json", R"({"type": "Tuning", "_throwPower": 1e400})");
    AssetReport report = CheckAssets(scratch.Dir());
    // One each for Level, Broken, Nested, Bad and Huge.
    EXPECT_EQ(report.faults.size(), 5u);
    bool nested = false;
    for (const std::string& f : report.faults)
        nested =
            nested || f.find("templates/Kinds/Nested.template.json: /components/0/type") != std::string::npos;
    EXPECT_TRUE(nested) << "a template in a folder is checked";
    ASSERT_EQ(report.warnings.size(), 1u);
    EXPECT_NE(report.warnings[0].find("Orphan.scene.json: not in the scene list"), std::string::npos);
}

// Passes a scene rule to the checker and breaks two things it has to read: a template whose name
// belongs to a directory, and the scene list.
TEST(Checker, AppliesTheProgramsSceneRuleAndRefusesWhatCannotBeRead) {
    ScratchAssets scratch;
    std::filesystem::create_directories(scratch.Path() / "templates/Folder.template.json");
    // The expected calls below show that all three scenes are still built and passed to the rule
    // without the list.
    std::filesystem::remove(scratch.Path() / "resources/SceneList.json");
    std::vector<std::string> ruled;
    AssetReport report = CheckAssets(scratch.Dir(), [&](std::string_view name, const Scene& scene) {
        ruled.push_back(std::string(name) + ":" + std::to_string(scene.RootObjects().size()));
        // The rule returns only the place and the message; the checker puts the file in front,
        // giving "/scenes/Level.scene.json: /objects: too few roots" after the folder.
        return name == "Level" ? std::vector<std::string>{"/objects: too few roots"}
                               : std::vector<std::string>{};
    });
    // Compares the order too: Level, Main, Sampler, each followed by its number of root objects.
    EXPECT_EQ(ruled, (std::vector<std::string>{"Level:1", "Main:2", "Sampler:1"}))
        << "it sees each built scene";
    const std::string dir = scratch.Dir();
    for (const std::string& fault :
         {dir + "/scenes/Level.scene.json: /objects: too few roots",
          dir + "/templates/Folder.template.json: is not a file",
          dir + "/resources/SceneList.json: the scene list is missing or faulty"}) {
        bool found = false;
        for (const std::string& f : report.faults)
            found = found || f.find(fault) != std::string::npos;
        EXPECT_TRUE(found) << fault;
    }
    // The loop above only proves that the three are present; this proves that there is nothing
    // besides them.
    EXPECT_EQ(report.faults.size(), 3u);
}

TEST(Checker, AppliesTheProgramsObjectRuleToTemplatesAndScenesWithThePlaceOfEachValue) {
    // The rule refuses any Health over 5; its faults name the file and the JSON path where the
    // value was written, through an override or a template's own entry.
    ScratchAssets scratch;
    // Boss is an instance of Enemy whose root is overridden through the empty key. That key is
    // also why the expected path has two slashes in a row, "/overrides//components".
    scratch.Write(
        "templates/Boss.template.json",
        R"({"template": "Enemy", "name": "Boss", "overrides": {"": {"components": {"Health": {"_hp": 8}}}}})");
    std::vector<std::string> seen;
    AssetReport report =
        CheckAssets(scratch.Dir(), {}, [&](const SceneObject& root, const BuildOrigins& origins) {
            std::vector<std::string> faults;
            for (Health* h : root.GetComponentsInChildren<Health>(true)) {
                seen.push_back(root.Name() + "/" + h->GetSceneObject().Name() + " " + origins.Where(*h));
                // Where already includes the file, so these texts reach the report unchanged,
                // unlike those of a scene rule. The limit is exclusive: 5 passes and the 8 of Boss
                // does not.
                if (h->_hp > 5) faults.push_back(origins.Where(*h, "_hp") + ": too much health");
            }
            return faults;
        });
    const std::string dir = scratch.Dir();
    std::vector<std::string> want = {
        dir + "/templates/Boss.template.json: /overrides//components/Health/_hp: too much health",
        dir + "/scenes/Level.scene.json: /objects/0/components/0/_hp: too much health",
        dir +
            "/scenes/Level.scene.json: /objects/0/children/1/overrides/Body~1Head/components/Health/_hp: too "
            "much "
            "health"};
    // Both lists are sorted, so the test fixes exactly which faults are reported but not their
    // order.
    std::vector<std::string> got = report.faults;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    // Without a field, the place is the component's entry, in the file that made it.
    EXPECT_NE(std::find(seen.begin(), seen.end(),
                        "Boss/Head " + dir +
                            "/templates/Enemy.template.json: "
                            "/children/0/children/0/components/0"),
              seen.end());
}

namespace {
// A scene whose single root holds `depth` objects nested one in the next, the innermost being
// `innermost` (a plain object or a template instance).
std::string Chain(int depth, const std::string& innermost = R"({"name": "N"})") {
    // The text is built with loops, not recursion, so a depth of 20000 costs no stack here. The
    // innermost object counts as one level: a depth of 3 gives two wrappers around it, closed by
    // two "]}".
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    text += innermost;
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text;
}

// Each object in a chain has a single child, so every step down is index 0: two levels below
// "/objects/0" is "/objects/0/children/0/children/0".
std::string PathOf(const std::string& start, int levelsBelow) {
    std::string path = start;
    for (int i = 0; i < levelsBelow; ++i)
        path += "/children/0";
    return path;
}
}  // namespace

TEST(DeepFiles, NestingPastTheLimitIsRefusedWithItsPlaceAndDeepFilesCannotCrashTheLoader) {
    struct Case {
        const char* what;
        std::string scene;
        // Left empty when the case needs no template; the file is then not written.
        std::string tmpl;
        std::string fault;  // empty: the file loads
    };
    // The root is level 1, so level 257, the first one refused, lies 256 steps below it, and a
    // chain of 20000 is refused at the same place. In the template case the instance is the
    // scene's level 100 and the template's root is that same object, so level 257 lies 157 steps
    // below the template's root.
    const Case cases[] = {
        {"at the limit", Chain(256), "", ""},
        {"one past it", Chain(257), "", "/scenes/Level.scene.json: " + PathOf("/objects/0", 256)},
        {"far past it", Chain(20000), "", "/scenes/Level.scene.json: " + PathOf("/objects/0", 256)},
        // The limit counts the objects of the instances too: 100 in the scene, 200 in the template.
        {"through a template", Chain(100, R"({"template": "Tower"})"),
         "{\"name\": \"T\", \"children\": [" + Chain(200) + "]}",
         "/templates/Tower.template.json: " + PathOf("", 157)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchAssets scratch;
        scratch.Write("scenes/Level.scene.json", R"({"objects": [)" + c.scene + "]}");
        if (!c.tmpl.empty()) scratch.Write("templates/Tower.template.json", c.tmpl);
        Engine engine;
        engine.GetSystem<AssetDatabase>().SetRoot(scratch.Dir());
        LogCapture log;
        Scene* scene = SceneManager::LoadScene("Level");
        if (c.fault.empty()) {
            EXPECT_NE(scene, nullptr);
            EXPECT_EQ(log.ErrorCount(), 0);
            continue;
        }
        EXPECT_EQ(scene, nullptr);
        // The path alone runs to more than 2800 characters for 256 steps of "/children/0", so a
        // failing test prints only the start of the message.
        EXPECT_TRUE(log.Contains(scratch.Dir() + c.fault + ": objects nest deeper than 256 levels"))
            << (log.lines.empty() ? "" : log.lines[0].text.substr(0, 300));
        // Nothing was loaded into this engine before, so any object counted here would be a
        // remnant of the refused scene.
        EXPECT_EQ(engine.ObjectCount(), 0u);
    }
}
