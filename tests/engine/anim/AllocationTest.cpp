// Holds the animate step to its promise: no allocation per frame once animators are set up,
// while transitions fire, cross-fades run and behaviours hear entries.

#include "tests/support/AllocationCounter.h"

#include <vector>

#include "engine/anim/StateBehaviour.h"
#include "engine/assets/TypeRegistry.h"
#include "tests/engine/anim/AnimFixture.h"

using namespace engine;
using namespace animtest;

namespace {

// Shared by all animators and never reset, so the test compares the difference over a run.
int g_entries = 0;

/// Counts entries and sets an int parameter, as a variant picker would.
class CountEntries : public StateBehaviour {
  public:
    void OnStateEnter(Animator& animator, const AnimatorState&, int) override {
        ++g_entries;
        // Writes a parameter from inside a state entry, cycling through 0, 1 and 2, so that path
        // falls under the allocation count too. No transition in BUSY reads it.
        animator.SetInteger("Variant", g_entries % 3);
    }
    static void RegisterType(TypeRegistry& r) { r.AddResource<CountEntries>("CountEntries"); }
};
CATCHBACK_REGISTER_TYPE(CountEntries);

// Keeps both layers busy: Running swaps Idle and Run, Go cuts to Swing from any state, and Swing
// and KnockBack leave by exit time. Idle and KnockBack carry the counting behaviour.
const char* BUSY = R"({"type": "AnimatorController",
    "_parameters": [{"Name": "Running", "Type": "Bool"}, {"Name": "Go", "Type": "Trigger"},
                    {"Name": "Variant", "Type": "Int"}],
    "_layers": [
        {"Name": "Base",
         "States": [{"Name": "Idle", "Clip": "Anim/Still", "Behaviours": ["Anim/Count"]},
                    {"Name": "Run", "Clip": "Anim/Run"}, {"Name": "Swing", "Clip": "Anim/Swing"}],
         "Transitions": [
            {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "Running"}], "Duration": 0.15},
            {"From": "Run", "To": "Idle", "Conditions": [{"Parameter": "Running", "Mode": "False"}], "Duration": 0.15},
            {"From": "Swing", "To": "Idle", "HasExitTime": true, "Duration": 0.1}],
         "AnyStateTransitions": [{"To": "Swing", "Conditions": [{"Parameter": "Go"}], "Duration": 0.05}]},
        {"Name": "UpperBody", "Mask": ["Hips/Spine"],
         "States": [{"Name": "Empty"}, {"Name": "KnockBack", "Clip": "Anim/Wave", "Behaviours": ["Anim/Count"]}],
         "Transitions": [{"From": "KnockBack", "To": "Empty", "HasExitTime": true, "ExitTime": 0.4, "Duration": 0.1}]}]})";

class AnimAllocations : public AnimFixture {};

}  // namespace

TEST_F(AnimAllocations, SteppingAnimatorsAllocatesNothingPerFrame) {
    if (!CATCHBACK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "allocations are counted in the build without sanitizers";
    // Must be written before Animate loads the controller, which names this behaviour as
    // Anim/Count.
    Write("resources/Anim/Count.json", R"({"type": "CountEntries"})");
    std::vector<Animator*> animators;
    for (int i = 0; i < 8; ++i)
        animators.push_back(&Animate(BUSY));
    int frame = 0;
    int changes = 0;
    auto drive = [&](int frames) {
        for (int f = 0; f < frames; ++f, ++frame) {
            for (std::size_t i = 0; i < animators.size(); ++i) {
                Animator& a = *animators[i];
                // The offset of 7 frames spreads the animators out: the first switches Running at
                // frames 0, 40 and 80, the second at 33 and 73. Transitions therefore overlap
                // differently from frame to frame.
                const int phase = frame + static_cast<int>(i) * 7;
                if (phase % 40 == 0) a.SetBool("Running", !a.GetBool("Running"));
                if (phase % 90 == 0) a.SetTrigger("Go");
                if (phase % 75 == 0) a.Play("KnockBack");
                a.SetBool("Undeclared", true);  // ignored, and no string is made for it
            }
            // Only the first animator's base layer is watched, and a change is counted when the
            // name differs across one step.
            const auto before = animators[0]->CurrentStateName(0);
            engine.Step();
            if (animators[0]->CurrentStateName(0) != before) ++changes;
        }
    };
    // A warm-up long enough for each kind of input to come round several times, so first-use
    // allocations fall outside the measured run. The frame number carries on from here.
    drive(300);
    const int entriesBefore = g_entries;
    changes = 0;
    EXPECT_EQ(allocations::During([&] { drive(600); }), 0);
    // These two checks keep a zero count from passing merely because nothing happened. In the 600
    // measured frames the first animator switches Running 15 times and plays KnockBack 8 times.
    EXPECT_GT(g_entries - entriesBefore, 50) << "behaviours were told of entries";
    EXPECT_GT(changes, 10) << "transitions fired";
}
