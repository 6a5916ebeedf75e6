/*
 * Checks when scenes are loaded, replaced and unloaded relative to the engine's frames, and which
 * requests are refused. Small behaviours make requests from inside a frame or a routine and record
 * what they saw, and the tests step the engine and compare those notes with the scene list, the
 * active scene and the hook journal. A load outside a frame happens at once, a single load asked
 * for during Update waits for the end of that frame, and an asynchronous one completes on a later
 * frame. Tests that need a faulty or unlisted scene move the asset root to a scratch folder before
 * loading.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/assets/AssetTestSupport.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace assettest;
using testsupport::LogCapture;

namespace {

// TearDown runs before the fixture's members are destroyed, so the static survivor reference is
// dropped while its engine still exists. SetUp resets it as well, so a test does not depend on
// what ran before it.
class Scenes : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        Survivor::First().Reset();
        db.SetRoot(DataDir());
    }
    void TearDown() override { Survivor::First().Reset(); }
    Engine engine;
    AssetDatabase& db = engine.GetSystem<AssetDatabase>();
};

// Counts the journal lines that end in `suffix`. The size check comes first because the unsigned
// subtraction would wrap for a shorter line. For "Enemy.Health.Awake" and ".Awake" the comparison
// starts at 18 - 6 = 12, the last dot.
int Count(const std::vector<std::string>& journal, const std::string& suffix) {
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) {
        return line.size() >= suffix.size() &&
               line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
    }));
}

/// The level controller's way of loading: request additively, take the scene at position 1 and
/// poll it once per frame; note what had happened by the time it turned loaded.
class LevelLoader : public Behaviour {
  public:
    std::vector<std::string> seenAtLoad;
    bool sawUnloadedFirst = false;
    bool done = false;
    Routine Load() {
        SceneManager::LoadSceneAsync("Level", true);
        // Position 1 is the new scene only if exactly one scene was loaded before the request. The
        // pointer is taken at once and then polled across frames.
        Scene* scene = SceneManager::GetSceneAt(1);
        if (!scene) co_return;
        sawUnloadedFirst = !scene->IsLoaded();
        while (!scene->IsLoaded())
            co_await NextFrame();
        // A copy is taken, because the journal goes on growing with the Start calls of the
        // following frame.
        seenAtLoad = Journal();
        SceneObject* level = scene->RootObjects().empty() ? nullptr : scene->RootObjects()[0];
        // The level's root has to leave the scene before the unload is requested, or it would be
        // destroyed along with it.
        if (level) SceneManager::MoveObjectToScene(*level, SceneManager::GetActiveScene());
        SceneManager::UnloadSceneAsync(*scene);
        done = true;
    }
};

/// Awaits an additive load and notes what it got back.
class AwaitingLoader : public Behaviour {
  public:
    Scene* listed = nullptr;
    bool resumed = false;
    Scene* scene = nullptr;
    bool loadedAtResume = false;
    std::uint64_t frame = 0;
    // The name is taken by value so that the routine owns it across the wait. A reference would
    // dangle, since the test passes a character pointer and the temporary string ends with the
    // call.
    Routine Load(std::string name) {
        AsyncOperation load = SceneManager::LoadSceneAsync(name, true);
        // Read before waiting, so it shows what the operation carries while it is still running.
        // It is null for a request that was refused.
        listed = load.GetScene();
        // Waiting yields the loaded scene, or null if the load failed or was refused. A refused
        // request does not suspend the routine at all.
        scene = co_await load;
        resumed = true;
        loadedAtResume = scene && scene->IsLoaded() && SceneObject::Find("Level") != nullptr;
        frame = Time::FrameCount();
    }
};

/// What a menu button saw; kept outside it, since the load it asks for destroys it.
struct ButtonNotes {
    // Filled by the test to press the button; the next Update works through the names and empties
    // the list.
    std::vector<std::string> requests;
    // Turns false once the object it refers to is destroyed, which is how the tests notice that
    // the old world has gone.
    Ref<SceneObject> camera;
    std::vector<Scene*> returned;
    bool cameraAfterCall = false, selfAfterCall = false, cameraInLateUpdate = false;
    std::string activeAfterCall;
};

/// A menu button: in its Update it asks for the single loads of its notes and notes what it
/// still holds when the call returns, and what the rest of the frame saw.
class MenuButton : public Behaviour {
  public:
    // Not owned. It must be set before the first Update, which reads it without a check, and must
    // outlive every frame the button runs in.
    ButtonNotes* notes = nullptr;
    void Update() override {
        if (notes->requests.empty()) return;
        // The names are requested in one Update, so they compete within the same frame and their
        // results line up with `requests` by index.
        for (const std::string& name : notes->requests)
            notes->returned.push_back(SceneManager::LoadScene(name));
        // A button that survives a failed load would otherwise repeat its requests on the next
        // frame.
        notes->requests.clear();
        notes->cameraAfterCall = static_cast<bool>(notes->camera);
        notes->selfAfterCall = IsAlive();
        notes->activeAfterCall = SceneManager::GetActiveScene().Name();
    }
    void LateUpdate() override {
        // Skips the frames before the first request, so the flag tells about the frame in which
        // the load was asked for or one after it.
        if (!notes->returned.empty()) notes->cameraInLateUpdate = static_cast<bool>(notes->camera);
    }
};

// Creates the button and hands it its notes before a frame can run. `watched` names an object of
// the current world whose destruction the notes are to show.
ButtonNotes& PressableMenu(ButtonNotes& notes, const char* watched) {
    SceneObject::Create("Menu").AddComponent<MenuButton>().notes = &notes;
    notes.camera = Ref<SceneObject>(SceneObject::Find(watched));
    return notes;
}

}  // namespace

TEST_F(Scenes, ASingleLoadAskedForDuringAFrameHappensAtTheFramesEnd) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr) << "outside a frame a load happens at once";
    ButtonNotes notes;
    PressableMenu(notes, "Camera");
    // One frame without a request lets Main and the menu get their Start calls, so that after the
    // clear the journal holds only what the load causes.
    engine.Step();
    Journal().clear();

    notes.requests = {"Level"};
    engine.Step();
    ASSERT_EQ(notes.returned.size(), 1u);
    EXPECT_TRUE(notes.cameraAfterCall) << "the caller's references are still set when the call returns";
    EXPECT_TRUE(notes.selfAfterCall);
    EXPECT_EQ(notes.activeAfterCall, "Main");
    EXPECT_TRUE(notes.cameraInLateUpdate) << "the rest of the frame runs in the old world";
    // Then the frame's end replaced the world: the scene handed back is the new one.
    EXPECT_FALSE(notes.camera);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    // The pointer returned during Update, before the world was replaced, is the very scene that is
    // active afterwards.
    EXPECT_EQ(&SceneManager::GetActiveScene(), notes.returned[0]);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
    EXPECT_EQ(Count(Journal(), ".Awake"), 6);
    EXPECT_EQ(Count(Journal(), ".Start"), 0) << "Start comes with the next frame";
    engine.Step();
    EXPECT_EQ(Count(Journal(), ".Start"), 6);
}

TEST_F(Scenes, ASecondSingleLoadInTheSameFrameIsRefusedAndAFaultyOneKeepsTheWorld) {
    ScratchAssets scratch;
    // Replaces the listed Sampler scene with one whose tag is unknown: the name passes the scene
    // list, and the fault shows only when the file is built.
    scratch.Write("scenes/Sampler.scene.json", R"({"objects": [{"name": "S", "tag": "Nope"}]})");
    db.SetRoot(scratch.Dir());
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    ButtonNotes first;
    PressableMenu(first, "Camera");
    engine.Step();
    {
        LogCapture log;
        // Level is accepted, Main is refused because a load is already due, and Nowhere because it
        // is not listed. The last one gets its own message although a load is pending.
        first.requests = {"Level", "Main", "Nowhere"};
        engine.Step();
        ASSERT_EQ(first.returned.size(), 3u);
        EXPECT_NE(first.returned[0], nullptr);
        EXPECT_EQ(first.returned[1], nullptr) << "the first request of a frame stands";
        EXPECT_EQ(first.returned[2], nullptr);
        EXPECT_TRUE(log.Contains("a single load of 'Level' is already due at the end of this frame"));
        EXPECT_TRUE(log.Contains("'Nowhere' is not in the scene list"));
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
        EXPECT_EQ(SceneManager::SceneCount(), 1);
    }
    ButtonNotes second;
    // The first button went away with Main, so the new world needs another. Here the watched
    // object is the root named Level, not a camera.
    PressableMenu(second, "Level");
    engine.Step();
    LogCapture log;
    second.requests = {"Sampler"};
    engine.Step();
    EXPECT_TRUE(log.Contains("/scenes/Sampler.scene.json: /objects/0/tag: unknown tag 'Nope'"));
    EXPECT_TRUE(second.camera) << "a faulty file leaves the world as it was";
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "and lists no scene for it";
}

// Runs one awaiting routine for each outcome of an additive load: it succeeds, it fails while
// building, or it is refused at the request.
TEST_F(Scenes, AnAsyncLoadCarriesItsSceneAndCanBeAwaited) {
    ScratchAssets scratch;
    scratch.Write("scenes/Sampler.scene.json", R"({"objects": [{"name": "S", "tag": "Nope"}]})");
    db.SetRoot(scratch.Dir());
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    struct Case {
        const char* scene;
        bool loads;
        bool listed;         // whether the operation has a scene while it runs
        int framesToResume;  // 0: the routine goes on without waiting
    };
    // Sampler is listed but faulty, so it has a scene while it runs and fails one frame later.
    // Nowhere is refused at once, has no scene, and its routine runs through without waiting.
    const Case cases[] = {
        {"Level", true, true, 1}, {"Sampler", false, true, 1}, {"Nowhere", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LogCapture log;
        AwaitingLoader& loader = SceneObject::Create("Loader").AddComponent<AwaitingLoader>();
        const std::uint64_t start = engine.FrameCount();
        // The routine runs up to its first wait inside this call, so `listed` can be checked
        // before any frame has passed.
        loader.StartRoutine(loader.Load(c.scene));
        EXPECT_EQ(loader.listed != nullptr, c.listed);
        if (c.listed) {
            EXPECT_EQ(loader.listed->Name(), c.scene);
        }
        EXPECT_EQ(loader.resumed, c.framesToResume == 0);
        // One frame more than the load needs. The routine notes its own frame, so if `start` is 7,
        // Level must resume in 8 although the engine runs on to 9.
        engine.RunFrames(2);
        ASSERT_TRUE(loader.resumed);
        EXPECT_EQ(loader.frame, start + c.framesToResume) << "resumes in the frame the load completes";
        EXPECT_EQ(loader.scene != nullptr, c.loads);
        if (c.loads) {
            EXPECT_EQ(loader.scene, loader.listed) << "the scene it listed is the one it loaded";
            EXPECT_TRUE(loader.loadedAtResume);
            // Removes the additive scene again so that the next case starts with Main alone.
            SceneManager::UnloadSceneAsync(*loader.scene);
            engine.Step();
        }
        EXPECT_EQ(log.ErrorCount(), c.loads ? 0 : 1);
    }
}

TEST_F(Scenes, AdditiveAsyncLoadCreatesEveryComponentBeforeItCompletesAndStartsLater) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    engine.Step();
    SceneObject& controller = SceneObject::Create("GameManager");
    LevelLoader& loader = controller.AddComponent<LevelLoader>();
    // Cleared after the controller exists and Main has started, so the journal holds nothing but
    // the level's hooks.
    Journal().clear();
    // Runs the routine as far as its first wait, which is why `sawUnloadedFirst` is already set
    // without a step.
    controller.GetComponent<LevelLoader>()->StartRoutine(loader.Load());

    EXPECT_TRUE(loader.sawUnloadedFirst) << "the scene is listed at once but not loaded yet";
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_TRUE(Journal().empty()) << "nothing is built in the requesting frame";

    engine.Step();
    ASSERT_TRUE(loader.done) << "completes on the next frame";
    // 1 level manager + 2 enemies x 2 healths + spawn point = 6 components, all awake and
    // enabled by the time the poller sees the scene loaded, none started.
    EXPECT_EQ(Count(loader.seenAtLoad, ".Awake"), 6);
    EXPECT_EQ(Count(loader.seenAtLoad, ".OnEnable"), 6);
    EXPECT_EQ(Count(loader.seenAtLoad, ".Start"), 0);
    // Awake/OnEnable in creation order: parents before children.
    EXPECT_EQ(loader.seenAtLoad.front(), "Level.Health.Awake");

    engine.Step();
    EXPECT_EQ(Count(Journal(), ".Start"), 6) << "Start comes on the frame after";
    // The level root lives on in the main scene; the emptied level scene is gone.
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
    // Finding the deepest child by its path from the root shows that the whole tree moved, not
    // just the root object.
    EXPECT_NE(SceneObject::Find("Level/Enemy B/Body/Head"), nullptr);
}

TEST_F(Scenes, SurvivorsLiveThroughASingleLoadAndTheirCopiesCanBeToldApart) {
    Scene* first = SceneManager::LoadScene("Main");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&SceneManager::GetActiveScene(), first);
    Ref<Survivor> survivor = Survivor::First();
    ASSERT_TRUE(survivor);
    Ref<SceneObject> oldCamera(SceneObject::Find("Camera"));
    ASSERT_TRUE(oldCamera);
    // Adds a second scene so that the following single load has more than one to close.
    SceneManager::LoadScene("Level", true);
    ASSERT_EQ(SceneManager::SceneCount(), 2);

    // A scene that is already loaded can be loaded again by name. Its file holds a survivor too,
    // so there are two of them from here on.
    Scene* second = SceneManager::LoadScene("Main");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SceneManager::SceneCount(), 1) << "single mode closes every other scene";
    EXPECT_EQ(&SceneManager::GetActiveScene(), second);
    EXPECT_FALSE(oldCamera) << "what was not marked is destroyed";
    EXPECT_EQ(SceneObject::Find("Level"), nullptr);

    ASSERT_TRUE(survivor) << "the marked object lives on";
    EXPECT_EQ(&survivor->GetSceneObject().GetScene(), &engine.DontDestroyOnLoadScene());
    std::vector<Survivor*> all;
    // The scene for surviving objects is not part of SceneCount, which is 1 here, so it has to be
    // searched by name next to the new Main.
    for (Scene* s : {second, &engine.DontDestroyOnLoadScene()})
        for (SceneObject* root : s->RootObjects())
            if (auto* c = root->GetComponent<Survivor>()) all.push_back(c);
    ASSERT_EQ(all.size(), 2u);
    // Either of the two may have been found first. The original is known by its reference, and the
    // other one is the reloaded copy.
    Survivor* copy = all[0] == survivor.Get() ? all[1] : all[0];
    EXPECT_NE(copy, survivor.Get());
    EXPECT_EQ(&copy->GetSceneObject().GetScene(), second) << "the reloaded copy stays in the new scene";
    EXPECT_NE(copy->InstanceId(), survivor->InstanceId());
}

TEST_F(Scenes, NamesOutsideTheSceneListAreRefused) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    // Taken with Main loaded, as the baseline that every refused request below must leave
    // unchanged.
    std::size_t objects = engine.ObjectCount();
    ScratchAssets scratch;
    // A file that exists but is not listed must not load either.
    scratch.Write("scenes/Secret.scene.json", R"({"objects": [{"name": "Secret"}]})");
    db.SetRoot(scratch.Dir());
    // Besides the unlisted file there are a path back to a listed scene, a name with its
    // extension, an absolute path, the empty name, and one that differs from Main only in case,
    // since names must match exactly.
    for (const char* name : {"Secret", "../scenes/Main", "Main.scene.json", "/etc/passwd", "", "main"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(SceneManager::LoadScene(name), nullptr);
        EXPECT_EQ(SceneManager::LoadScene(name, true), nullptr);
        AsyncOperation op = SceneManager::LoadSceneAsync(name, true);
        // A refused asynchronous request is finished on return, without a frame in between, so a
        // caller that polls it does not wait.
        EXPECT_TRUE(op.IsDone());
        EXPECT_FALSE(op.Succeeded());
        // One error from each of the three ways to ask: single, additive and asynchronous.
        EXPECT_EQ(log.ErrorCount(), 3);
        EXPECT_TRUE(log.Contains("not in the scene list"));
        EXPECT_EQ(SceneManager::SceneCount(), 1);
        EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");
        EXPECT_EQ(engine.ObjectCount(), objects);
    }
    // A listed name that is not a plain file name is refused too.
    scratch.Write("resources/SceneList.json", R"({"type": "SceneList", "_scenes": ["Main", "../Main"]})");
    db.SetRoot(scratch.Dir());
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadScene("../Main"), nullptr);
    EXPECT_TRUE(log.Contains("not a valid file name"));
}

TEST_F(Scenes, SceneQueriesAndUnloading) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    Scene* level = SceneManager::LoadScene("Level", true);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->Name(), "Main");
    EXPECT_EQ(SceneManager::GetSceneAt(1), level);
    // A position past the last scene gives null, which is what the level loader's check for a
    // missing scene relies on.
    EXPECT_EQ(SceneManager::GetSceneAt(2), nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName("Level"), level);
    EXPECT_EQ(level->BuildIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main") << "additive loads leave the active scene";
    // Level is made active on purpose: unloading it below then has to hand the active role back to
    // Main.
    EXPECT_TRUE(SceneManager::SetActiveScene(*level));
    // The scene for surviving objects cannot become the active one; the attempt returns false.
    EXPECT_FALSE(SceneManager::SetActiveScene(engine.DontDestroyOnLoadScene()));

    Ref<SceneObject> enemy(SceneObject::Find("Level/Enemy A"));
    AsyncOperation op = SceneManager::UnloadSceneAsync(*level);
    EXPECT_FALSE(op.IsDone());
    EXPECT_TRUE(enemy) << "unloading finishes on a later frame";
    engine.Step();
    EXPECT_TRUE(op.Succeeded());
    EXPECT_FALSE(enemy);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Main");

    LogCapture log;
    // The request for the only scene left is taken, but its operation ends as failed: done and not
    // succeeded are separate answers, so a caller has to ask for both.
    AsyncOperation last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
    engine.Step();
    EXPECT_TRUE(last.IsDone());
    EXPECT_FALSE(last.Succeeded()) << "the last scene stays";
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(Scenes, AsyncSingleLoadReplacesTheWorldOnALaterFrame) {
    ASSERT_NE(SceneManager::LoadScene("Main"), nullptr);
    Ref<SceneObject> camera(SceneObject::Find("Camera"));
    // Without the second argument the load is a single one. Until it completes, the new scene is
    // already listed beside the old, hence the count of 2 and the camera still alive.
    AsyncOperation op = SceneManager::LoadSceneAsync("Level");
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    EXPECT_TRUE(camera);
    engine.Step();
    EXPECT_TRUE(op.Succeeded());
    EXPECT_FALSE(camera);
    EXPECT_EQ(SceneManager::SceneCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
    EXPECT_TRUE(SceneManager::GetActiveScene().IsLoaded());
    EXPECT_TRUE(Survivor::First()) << "the survivor of the first Main is still there";
}
