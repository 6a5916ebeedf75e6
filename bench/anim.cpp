// The animate step with 30 enemy figures: 14 animated transforms each, nested up to 8 deep,
// a base layer and a masked upper-body layer, and transitions and cross-fades firing all the
// time. Reports the time per frame against the 16.7 ms budget of a 60 fps frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {
// Thirty figures share one controller, and an Arena drives their parameters from a frame counter
// before the animators advance. Arena builds the engine, the figures and a warmed-up state; both
// benchmarks then time work on that state. One times Drive plus the animator system's own call,
// the other a full engine step. The clips come from PATHS, the same list that builds the
// skeletons, so curve paths and transform names must stay in step.
constexpr int FIGURES = 30;
constexpr double FRAME_BUDGET_SECONDS = 1.0 / 60.0;

// Every animated transform, by path. The left arm's hand is 8 below the figure's root.
const char* const PATHS[] = {
    "Hips",
    "Hips/Spine",
    "Hips/Spine/Spine2",
    "Hips/Spine/Spine2/Chest",
    "Hips/Spine/Spine2/Chest/Neck/Head",
    "Hips/Spine/Spine2/Chest/ShoulderL/ArmL",
    "Hips/Spine/Spine2/Chest/ShoulderL/ArmL/ForearmL",
    "Hips/Spine/Spine2/Chest/ShoulderL/ArmL/ForearmL/HandL",
    "Hips/Spine/Spine2/Chest/ShoulderR/ArmR",
    "Hips/Spine/Spine2/Chest/ShoulderR/ArmR/ForearmR",
    "Hips/ThighL",
    "Hips/ThighL/ShinL",
    "Hips/ThighR",
    "Hips/ThighR/ShinR",
};

// Walks each path one name at a time and creates what is missing on the way. Names without an
// entry of their own, such as Neck and ShoulderL, become plain joints, so the 14 paths give 17
// transforms below the root.
SceneObject& MakeFigure() {
    SceneObject& root = SceneObject::Create("Figure");
    for (const char* path : PATHS) {
        std::string p = path;
        Transform* parent = &root.GetTransform();
        std::size_t start = 0;
        // The loop ends at the break after the last name; until then, start sits just past a
        // slash.
        while (start <= p.size()) {
            std::size_t slash = p.find('/', start);
            std::string name =
                p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Looking up first makes paths share their common ancestors. Creating blindly would
            // give every path its own Hips.
            Transform* child = parent->Find(name);
            if (!child) {
                child = &SceneObject::Create(name).GetTransform();
                child->SetParent(parent, false);
            }
            parent = child;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    return root;
}

/// A clip turning every path (from `first` on) through `keys` keys, with a bob on the hips.
std::shared_ptr<AnimationClip> MakeClip(float length, bool loop, int keys, float swing, std::size_t first) {
    // `keys` must be at least 2, because the key times divide by keys - 1. With length 0.6 and 5
    // keys they fall at 0, 0.15, 0.3, 0.45 and 0.6, so the last key lies exactly on the clip's
    // end.
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(length);
    clip->SetLoop(loop);
    std::vector<ClipCurve> curves;
    for (std::size_t i = first; i < std::size(PATHS); ++i) {
        ClipCurve c;
        c.Path = PATHS[i];
        for (int k = 0; k < keys; ++k) {
            float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
            RotationKey r;
            r.Time = t;
            // One full sine period spans the clip, so first and last keys agree and a looping clip
            // has no jump. Adding i shifts the phase by one radian per path, so the joints do not
            // move in unison.
            r.Value = Quat::Euler(swing * std::sin(6.2831853f * t / length + static_cast<float>(i)), 0, 0);
            c.Rotation.push_back(r);
        }
        // The index counts from the start of PATHS, not from `first`, so a clip starting further
        // down gets no position keys. With 5 keys the height runs 1, 1.05, 1, 0.95, 1.
        if (i == 0)
            for (int k = 0; k < keys; ++k) {
                float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
                c.Position.push_back({t, {0, 1.0f + 0.05f * std::sin(6.2831853f * t / length), 0}});
            }
        // Alternating by index makes both interpolation kinds part of the measured cost.
        c.Interpolation = i % 2 ? KeyInterpolation::Cubic : KeyInterpolation::Linear;
        curves.push_back(c);
    }
    clip->SetCurves(curves);
    return clip;
}

AnimatorCondition When(const char* parameter, AnimatorConditionMode mode = AnimatorConditionMode::True) {
    AnimatorCondition c;
    c.Parameter = parameter;
    c.Mode = mode;
    return c;
}

// An empty condition list is used together with exitTime, for states that are left by playing out
// rather than by a parameter.
AnimatorTransition Transition(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                              float duration, bool exitTime = false) {
    AnimatorTransition t;
    t.From = from;
    t.To = to;
    t.Conditions = std::move(conditions);
    t.Duration = duration;
    t.HasExitTime = exitTime;
    return t;
}

// The names here are the contract with Arena::Drive: Running and Throw are set as parameters, and
// KnockBack is played as a state.
std::shared_ptr<AnimatorController> MakeController() {
    auto controller = std::make_shared<AnimatorController>();
    std::vector<AnimatorParameter> parameters(2);
    parameters[0].Name = "Running";
    parameters[1].Name = "Throw";
    parameters[1].Type = AnimatorParameterType::Trigger;
    controller->SetParameters(parameters);

    AnimatorLayer base;
    base.Name = "Base";
    base.States = {{"Idle", MakeClip(1.0f, true, 3, 5.0f, 0), 1.0f, {}},
                   {"Run", MakeClip(0.6f, true, 5, 40.0f, 0), 1.0f, {}},
                   {"Throw", MakeClip(0.8f, false, 6, 70.0f, 0), 1.2f, {}}};
    base.Transitions = {Transition("Idle", "Run", {When("Running")}, 0.15f),
                        Transition("Run", "Idle", {When("Running", AnimatorConditionMode::False)}, 0.15f),
                        Transition("Throw", "Idle", {}, 0.2f, true)};
    // Throw can interrupt Idle or Run alike, so no source state is named; its way back is the
    // exit-time transition to Idle above.
    base.AnyStateTransitions = {Transition("", "Throw", {When("Throw")}, 0.1f)};

    AnimatorLayer upper;
    upper.Name = "UpperBody";
    upper.Mask = {"Hips/Spine/Spine2/Chest"};
    // The 3 is the index of the Chest path, the same one the mask names. The clip still has curves
    // for the legs, indices 10 to 13, which lie outside that branch.
    upper.States = {{"Empty", nullptr, 1.0f, {}},
                    {"KnockBack", MakeClip(0.5f, false, 4, 30.0f, 3), 1.0f, {}}};
    upper.Transitions = {Transition("KnockBack", "Empty", {}, 0.1f, true)};
    controller->SetLayers({base, upper});
    return controller;
}

// The engine is declared first, so it exists before the constructor body creates figures. The
// animator pointers do not own anything.
struct Arena {
    Engine engine;
    std::vector<Animator*> animators;
    long frame = 0;
    Arena() {
        auto controller = MakeController();
        for (int i = 0; i < FIGURES; ++i) {
            Animator& a = MakeFigure().AddComponent<Animator>();
            a.SetController(controller);
            animators.push_back(&a);
        }
        // Four seconds of warm-up at 60 frames a second. In 240 frames every figure throws at
        // least twice and is knocked back at least three times, so timing starts with the
        // transitions already in use.
        for (int i = 0; i < 240; ++i)
            Frame();
    }
    /// What the enemies' logic asks of their animators, staggered per figure.
    void Drive() {
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Animator& a = *animators[i];
            // The offset of 11 frames per figure spreads the events out. Figure 1 first flips
            // Running at frame 34 (34 + 11 = 45), and figure 9 throws at frame 1 (1 + 99 = 100).
            const long phase = frame + static_cast<long>(i) * 11;
            if (phase % 45 == 0) a.SetBool("Running", !a.GetBool("Running"));
            if (phase % 100 == 0) a.SetTrigger("Throw");
            if (phase % 70 == 0) a.Play("KnockBack");
        }
        // Advances once per Drive, whoever calls it; without it the same figures would fire their
        // events on every call.
        ++frame;
    }
    void Frame() {
        Drive();
        engine.Step(1.0f / 60.0f);
    }
};

// The rate flag multiplies the value by the iterations and divides by the time; inverting that
// leaves time per iteration over one hundredth of the budget. At 1 ms per frame: 1 / 0.1667 = 6
// percent.
void ReportBudgetShare(benchmark::State& state) {
    state.counters["budget_%"] =
        benchmark::Counter(FRAME_BUDGET_SECONDS / 100.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
}  // namespace

// The animate step alone, as the frame loop calls it (with the game's parameter changes).
static void BM_AnimateStep30Figures(benchmark::State& state) {
    Arena arena;
    AnimatorSystem& system = arena.engine.GetSystem<AnimatorSystem>();
    for (auto _ : state) {
        arena.Drive();
        // Called directly, without Engine::Step, so the other systems stay out of the figure.
        // Drive is inside the timed loop and does count.
        system.OnAnimate();
    }
    // Makes the items per second read as figures animated per second.
    state.SetItemsProcessed(state.iterations() * FIGURES);
    ReportBudgetShare(state);
}
BENCHMARK(BM_AnimateStep30Figures)->Unit(benchmark::kMicrosecond);

// A whole headless frame around it.
static void BM_Frame30Figures(benchmark::State& state) {
    // Construction, including the warm-up frames, happens before the timed loop.
    Arena arena;
    for (auto _ : state)
        arena.Frame();
    ReportBudgetShare(state);
}
BENCHMARK(BM_Frame30Figures)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
