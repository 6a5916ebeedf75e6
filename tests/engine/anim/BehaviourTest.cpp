// State behaviours: logic attached to controller states in data, told of every entry.
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Random.h"
#include "tests/engine/anim/AnimFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace animtest;

namespace {

// Checks when state behaviours are called and what they may do to the animator from inside that
// call. Two behaviour types record their entries in one journal shared by the whole process, then
// act: one sets an int parameter at random, the other switches state, drops the controller or
// destroys the figure. The tests build animators from JSON controllers, step the engine so that
// pending entries are told, and compare the journal with state names and poses. A behaviour's file
// has to be written before the controller that names it is loaded.
struct Heard {
    const Animator* animator;
    const StateBehaviour* behaviour;
    std::string state;
    int layer;
};
// The function-local static lives until the process ends, so entries would carry over from one
// test to the next if the fixture did not empty it.
std::vector<Heard>& Journal() {
    static std::vector<Heard> journal;
    return journal;
}

/// Picks a random variant on entry: sets the int parameter `_paramName` to a value in
/// [0, `_animCount`). Counts its own entries and writes each into the journal.
class PickVariant : public StateBehaviour {
  public:
    std::string _paramName;
    // Exclusive upper bound: 3 draws 0, 1 or 2, and the default of 1 can only give 0.
    int _animCount = 1;
    bool _throws = false;
    // Not registered as a field, so content cannot set it. It counts for one copy, which lets a
    // test tell that the same copy is called again.
    int entries = 0;

    // Counts and journals before it may throw, so a failing entry still shows up. The throw leaves
    // the parameter as it was.
    void OnStateEnter(Animator& animator, const AnimatorState& state, int layer) override {
        ++entries;
        Journal().push_back({&animator, this, state.Name, layer});
        if (_throws) throw std::runtime_error("the variant picker broke");
        animator.SetInteger(_paramName, Random::Range(0, _animCount));
    }
    // The type name is what a resource file gives as "type", and the field names are its JSON
    // keys; renaming one here breaks the JSON in the tests below.
    static void RegisterType(TypeRegistry& r) {
        r.AddResource<PickVariant>("PickVariant")
            .Field("_paramName", &PickVariant::_paramName)
            .Field("_animCount", &PickVariant::_animCount)
            .Field("_throws", &PickVariant::_throws);
    }
};
CATCHBACK_REGISTER_TYPE(PickVariant);

/// On entry plays another state, takes the animator's controller away, or destroys the
/// animator's object.
class Redirect : public StateBehaviour {
  public:
    std::string _play;
    bool _dropController = false;
    bool _destroyFigure = false;

    // At most one action runs: destroying wins over dropping, and dropping over playing. The entry
    // is journaled first, with its own copy of the state's name, because the animator and its
    // controller may be gone once the action has run.
    void OnStateEnter(Animator& animator, const AnimatorState& state, int layer) override {
        Journal().push_back({&animator, this, state.Name, layer});
        if (_destroyFigure)
            Engine::Current().DestroyImmediate(animator.GetSceneObject());
        else if (_dropController)
            animator.SetController(nullptr);
        else
            animator.Play(_play);
    }
    static void RegisterType(TypeRegistry& r) {
        r.AddResource<Redirect>("Redirect")
            .Field("_play", &Redirect::_play)
            .Field("_dropController", &Redirect::_dropController)
            .Field("_destroyFigure", &Redirect::_destroyFigure);
    }
};
CATCHBACK_REGISTER_TYPE(Redirect);

class BehaviourTest : public AnimFixture {
  protected:
    // Empties the shared journal, fixes the random seed so that the draws repeat from run to run,
    // and writes the default picker, which a test may overwrite before it calls Animate.
    BehaviourTest() {
        Journal().clear();
        Random::InitState(7);
        Write("resources/Anim/PickIdle.json",
              R"({"type": "PickVariant", "_paramName": "Variant", "_animCount": 3})");
    }
    ~BehaviourTest() override { Journal().clear(); }

    // Matches by address and counts entries of whichever behaviour type wrote them.
    int EntriesOf(const Animator& animator) const {
        int n = 0;
        for (const Heard& h : Journal())
            if (h.animator == &animator) ++n;
        return n;
    }
};

// Only Idle carries a behaviour, so entering Swing leaves no trace in the journal. Swing returns
// by itself at its end, which gives a second entry of Idle without any call from the test.
const char* IDLE_AND_SWING = R"({"type": "AnimatorController",
    "_parameters": [{"Name": "Variant", "Type": "Int"}, {"Name": "Go", "Type": "Trigger"}],
    "_layers": [{"Name": "Base",
        "States": [{"Name": "Idle", "Clip": "Anim/Still", "Behaviours": ["Anim/PickIdle"]},
                   {"Name": "Swing", "Clip": "Anim/Swing"}],
        "Transitions": [{"From": "Idle", "To": "Swing", "Conditions": [{"Parameter": "Go"}]},
                        {"From": "Swing", "To": "Idle", "HasExitTime": true, "Duration": 0.1}]}]})";

}  // namespace

TEST_F(BehaviourTest, ABehaviourHearsEveryEntryOfItsStateAndEachAnimatorHasItsOwnCopy) {
    Animator& first = Animate(IDLE_AND_SWING, "First");
    Animator& second = Animate(IDLE_AND_SWING, "Second");
    EXPECT_TRUE(Journal().empty()) << "entries are told in the animate step";

    engine.Step();
    ASSERT_EQ(Journal().size(), 2u) << "each layer enters its first state";
    EXPECT_EQ(Journal()[0].animator, &first);
    EXPECT_EQ(Journal()[0].state, "Idle");
    EXPECT_EQ(Journal()[0].layer, 0);
    EXPECT_EQ(Journal()[1].animator, &second);
    // Kept to show further down that the second entry reaches this same copy, whose own count then
    // reads 2.
    const StateBehaviour* firstCopy = Journal()[0].behaviour;
    const auto shared = Resources::Load<StateBehaviour>("Anim/PickIdle");
    EXPECT_NE(firstCopy, Journal()[1].behaviour) << "one copy per animator";
    EXPECT_NE(firstCopy, shared.get()) << "the loaded resource itself is never called";

    // Through a transition and back (entered as the cross-fade begins), and through Play.
    first.SetTrigger("Go");
    // Swing lasts 0.5 s, or 30 frames of 1/60 s. After 29 it is still playing; the next step
    // reaches the exit time and starts the fade, and Idle counts as entered then, not when the
    // fade ends.
    engine.RunFrames(29);
    EXPECT_EQ(EntriesOf(first), 1);
    engine.Step();
    EXPECT_EQ(first.NextStateName(0), "Idle");
    EXPECT_EQ(EntriesOf(first), 2);
    EXPECT_EQ(static_cast<const PickVariant*>(firstCopy)->entries, 2);
    EXPECT_EQ(EntriesOf(second), 1);
    EXPECT_TRUE(second.Play("Idle"));
    engine.Step();
    EXPECT_EQ(EntriesOf(second), 2) << "playing the state that plays enters it again";
    EXPECT_EQ(EntriesOf(first), 2);
}

TEST_F(BehaviourTest, ARandomVariantPickerWritesEveryValueBelowItsCountAndNeverTheCount) {
    Animator& animator = Animate(IDLE_AND_SWING);
    std::set<int> seen;
    // The first Play comes before any step, so it and the controller's own start in Idle are told
    // as one entry: 200 in all, not 201.
    for (int i = 0; i < 200; ++i) {
        animator.Play("Idle");
        engine.Step();
        seen.insert(animator.GetInteger("Variant"));
    }
    EXPECT_EQ(EntriesOf(animator), 200);
    // Comparing whole sets checks both sides: 3 never turns up, and none of 0, 1 and 2 is left out
    // over 200 draws.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(BehaviourTest, ABehaviourThatThrowsIsReportedAndTheAnimatorGoesOn) {
    Write("resources/Anim/PickIdle.json",
          R"({"type": "PickVariant", "_paramName": "Variant", "_throws": true})");
    Animator& animator = Animate(IDLE_AND_SWING);
    // Turned away from the 0 degrees that Still holds, so that reading 0 afterwards proves the
    // pose was written despite the exception.
    Part(animator, ARM).SetLocalRotation(Quat::Euler(30, 0, 0));
    testsupport::LogCapture log;
    engine.Step();
    EXPECT_TRUE(log.Contains("the variant picker broke"));
    EXPECT_TRUE(log.Contains("OnStateEnter"));
    EXPECT_NEAR(TurnX(animator, ARM), 0.0f, DEGREES) << "the pose is still written";
    animator.SetTrigger("Go");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(0), "Swing");
}

TEST_F(BehaviourTest, ABehaviourMayPlayAnotherStateOrDropTheControllerFromItsEntry) {
    Write("resources/Anim/ToLand.json", R"({"type": "Redirect", "_play": "Land"})");
    Write("resources/Anim/Drop.json", R"({"type": "Redirect", "_dropController": true})");
    const char* hops = R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Variant", "Type": "Int"}, {"Name": "Quit", "Type": "Trigger"}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "Hop", "Clip": "Anim/Swing", "Behaviours": ["Anim/ToLand"]},
                       {"Name": "Land", "Clip": "Anim/Run", "Behaviours": ["Anim/PickIdle"]},
                       {"Name": "Gone", "Clip": "Anim/Wave", "Behaviours": ["Anim/Drop", "Anim/PickIdle"]}],
            "AnyStateTransitions": [{"To": "Gone", "Conditions": [{"Parameter": "Quit"}]}]}]})";
    Animator& animator = Animate(hops);
    engine.Step();
    // Hop's behaviour played Land during the same step, so the pose is already that of Run, 90
    // degrees, while the journal holds Hop's entry alone.
    EXPECT_EQ(animator.CurrentStateName(0), "Land");
    EXPECT_NEAR(TurnX(animator, ARM), 90.0f, DEGREES);
    ASSERT_EQ(Journal().size(), 1u);
    engine.Step();
    ASSERT_EQ(Journal().size(), 2u) << "the entry that Play caused is told in the next step";
    EXPECT_EQ(Journal()[1].state, "Land");

    animator.SetTrigger("Quit");
    engine.Step();
    EXPECT_FALSE(animator.Controller());
    // The third entry is that of the dropping behaviour itself. The picker listed after it in Gone
    // must stay silent, or there would be four.
    EXPECT_EQ(Journal().size(), 3u) << "no behaviour of the dropped controller runs after it is gone";
    EXPECT_NEAR(TurnX(animator, ARM), 0.0f, DEGREES) << "and its transforms are back where they started";
    engine.RunFrames(3);
    EXPECT_EQ(Journal().size(), 3u);
}

TEST_F(BehaviourTest, ABehaviourMayDestroyItsFigureWhileTheOthersAnimateOn) {
    Write("resources/Anim/Vanish.json", R"({"type": "Redirect", "_destroyFigure": true})");
    const char* vanishing = R"({"type": "AnimatorController",
        "_parameters": [{"Name": "Go", "Type": "Trigger"}],
        "_layers": [{"Name": "Base",
            "States": [{"Name": "Run", "Clip": "Anim/Run"}, {"Name": "Gone", "Clip": "Anim/Wave", "Behaviours": ["Anim/Vanish"]}],
            "Transitions": [{"From": "Run", "To": "Gone", "Conditions": [{"Parameter": "Go"}]}]}]})";
    Animator& first = Animate(vanishing, "First");
    Animator& second = Animate(vanishing, "Second");
    Animator& third = Animate(vanishing, "Third");
    engine.Step();
    // Two neighbours vanish within one step, so the system loses animators while it is going
    // through them. Their references must not be used after it; the test looks the objects up by
    // name instead.
    second.SetTrigger("Go");
    third.SetTrigger("Go");
    engine.Step();
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_EQ(SceneObject::Find("Second"), nullptr);
    EXPECT_EQ(SceneObject::Find("Third"), nullptr);
    EXPECT_EQ(engine.GetSystem<AnimatorSystem>().Count(), 1u);
    // The survivor still takes its trigger, and destroying the last animator leaves the system
    // empty.
    first.SetTrigger("Go");
    engine.RunFrames(2);
    EXPECT_EQ(SceneObject::Find("First"), nullptr);
    EXPECT_EQ(engine.GetSystem<AnimatorSystem>().Count(), 0u);
}
