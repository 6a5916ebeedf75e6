/*
 * Plays a controller's layered state machines and writes the blended result into the transforms
 * they animate. Installing a controller resolves paths, masks and behaviours up front and records
 * the rest pose; the per-layer playback, parameter values and pose arrays used later are indexed
 * in step with that controller. A step first moves each layer through time and transitions, then
 * runs the queued state-enter behaviours, and then samples the clips from the rest pose upwards
 * and writes the pose out. Parameters are shared by all layers, and name lookups that fail are
 * ignored or answered with a default.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

/// How close (in seconds of clip) a state must be to an exit time to count as there: the steps
/// that land on it exactly carry rounding.
constexpr double EXIT_TOLERANCE = 1e-6;
/// Transitions and exit-time stops one layer may go through in one step. Only a ring of instant
/// transitions needs more; it then stays where it got to until the next frame.
constexpr int MAX_PASSES = 16;

/// One clip curve's values at a time, for the channels it animates.
struct Sample {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    // Says which of the three values above were sampled; the others must not be read as animation.
    std::uint8_t channels = 0;
};

// Samples the animated channels and leaves the rest unset, because the clip's sample functions are
// meaningful only for channels the curve has.
Sample SampleCurve(const AnimationClip& clip, std::size_t curve, float time) {
    Sample s;
    s.channels = clip.Channels(curve);
    if (s.channels & AnimationClip::POSITION) s.position = clip.SamplePosition(curve, time);
    if (s.channels & AnimationClip::ROTATION) s.rotation = clip.SampleRotation(curve, time);
    if (s.channels & AnimationClip::SCALE) s.scale = clip.SampleScale(curve, time);
    return s;
}

// The two overloads let Blend treat vectors and rotations alike. The unclamped forms suffice
// because Blend handles factors at or beyond 0 and 1 itself, apart from a weight at or below 0,
// which Evaluate filters out.
Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return Vec3::LerpUnclamped(a, b, t);
}
Quat Mix(const Quat& a, const Quat& b, float t) {
    return Quat::SlerpUnclamped(a, b, t);
}

/// Cross-fades one channel from `from` (or what the layers below gave, when the leaving state
/// does not animate it) to `to`, then lays the result over the pose by the layer's weight.
template <class T>
void Blend(T& pose, const T* from, const T* to, float fade, float weight) {
    // Both sides are copied before pose is overwritten. With pose 10, from 0, to 8, fade 0.25 and
    // weight 0.5, v is 2 and the pose becomes 6. If from were null, the fade would start at the
    // pose's own 10 and v would be 9.5.
    const T a = from ? *from : pose;
    const T b = to ? *to : pose;
    const T v = fade <= 0.0f ? a : (fade >= 1.0f ? b : Mix(a, b, fade));
    pose = weight >= 1.0f ? v : Mix(pose, v, weight);
}

}  // namespace

Animator::Animator() = default;

Animator::~Animator() {
    // OnDisable clears the flag, so an animator that was disabled first is not removed a second
    // time here.
    if (_registered && _system) _system->Remove(*this);
}

void Animator::OnEnable() {
    _system = &Engine::Current().GetSystem<AnimatorSystem>();
    _system->Add(*this);
    _registered = true;
}

// Leaves playback, parameters and targets untouched, so enabling the component again carries on
// from the same state and time.
void Animator::OnDisable() {
    if (_registered && _system) _system->Remove(*this);
    _registered = false;
}

// ------------------------------------------------------------------------------- the controller

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Built as locals and moved into the members after the last check, so a throw discards them
    // without touching the current controller.
    std::vector<Ref<Transform>> targets;
    std::vector<char> masks;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    std::vector<std::size_t> behaviourStart, stateStart;
    if (controller) {
        // Everything is resolved before anything changes, so a controller that does not fit
        // this object leaves the animator as it was.
        Transform& root = GetTransform();
        const auto& layers = controller->Layers();
        std::string faults;
        auto fault = [&faults](const std::string& text) {
            if (!faults.empty()) faults += "; ";
            faults += text;
        };
        // Targets get one entry per binding, in binding order, so a binding index works for
        // targets, masks, rest and pose alike. Missing transforms are collected as faults rather
        // than thrown at once, so the message lists them together.
        for (const AnimatorController::Binding& b : controller->_bindings) {
            Transform* t = root.Find(b.path);
            if (!t) {
                const AnimatorLayer& layer = layers[static_cast<std::size_t>(b.layer)];
                const AnimatorState& state = layer.States[static_cast<std::size_t>(b.state)];
                std::string clip = state.Clip ? state.Clip->ResourceName() : std::string();
                fault("state '" + state.Name + "' of layer '" + layer.Name + "' animates '" + b.path + "'" +
                      (clip.empty() ? std::string() : " (clip '" + clip + "')") + ", which '" + Name() +
                      "' does not have");
            }
            targets.emplace_back(t);
        }
        const std::size_t bindings = targets.size();
        // One row per layer and one column per binding: with 5 bindings, layer 2 and binding 3 sit
        // at index 13. Every cell starts as 1, which is why a layer with an empty mask affects all
        // its bindings.
        masks.assign(layers.size() * bindings, 1);
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const AnimatorLayer& layer = layers[li];
            if (layer.Mask.empty()) continue;
            std::vector<Transform*> masked;
            for (const std::string& path : layer.Mask) {
                if (Transform* t = root.Find(path))
                    masked.push_back(t);
                else
                    fault("layer '" + layer.Name + "' masks '" + path + "', which '" + Name() +
                          "' does not have");
            }
            // A binding belongs to the layer if its transform passes IsChildOf for at least one
            // masked transform.
            for (std::size_t b = 0; b < bindings; ++b) {
                char in = 0;
                if (Transform* t = targets[b].Get())
                    for (Transform* m : masked)
                        if (t->IsChildOf(*m)) in = 1;
                masks[li * bindings + b] = in;
            }
        }
        if (!faults.empty()) throw std::invalid_argument(faults);
        // Flattens behaviours into one list. stateStart gives a layer's first slot, with one slot
        // per state, and behaviourStart gives a slot's first behaviour. With layers of 2 and 3
        // states, stateStart is 0, 2, so state 1 of layer 1 has slot 3.
        for (const AnimatorLayer& layer : layers) {
            stateStart.push_back(behaviourStart.size());
            for (const AnimatorState& state : layer.States) {
                behaviourStart.push_back(behaviours.size());
                for (const auto& b : state.Behaviours)
                    if (b) behaviours.push_back(StateBehaviour::CopyFor(*b));
            }
        }
        // Closing entry, so that the last state's range can also be read as start of slot to start
        // of slot + 1.
        behaviourStart.push_back(behaviours.size());
    }

    // Must come before the members are replaced, as it writes through the old controller's
    // bindings and targets. It also ensures that the rest pose captured below is not a
    // half-animated one left by the old controller.
    RestorePose();
    _controller = std::move(controller);
    _targets = std::move(targets);
    _masks = std::move(masks);
    _behaviours = std::move(behaviours);
    _behaviourStart = std::move(behaviourStart);
    _stateStart = std::move(stateStart);
    // Tells RunEntries, which may be the caller further up through a behaviour, that its indices
    // and entries belong to a controller that is gone.
    ++_generation;
    _values.clear();
    _layers.clear();
    _rest.clear();
    _entries.clear();
    if (!_controller) {
        _pose.clear();
        return;
    }
    // Values run parallel to the controller's parameter list. Each holds all three forms; the
    // parameter's type decides which one is used, and triggers share the flag with bools.
    for (const AnimatorParameter& p : _controller->Parameters()) {
        ParameterValue v;
        v.flag = p.DefaultBool;
        v.integer = p.DefaultInt;
        v.number = p.DefaultFloat;
        _values.push_back(v);
    }
    for (std::size_t li = 0; li < _controller->Layers().size(); ++li) {
        LayerPlayback l;
        // The default state is set but not yet entered: its behaviours are queued by the first
        // AdvanceLayer, unless Play starts the layer sooner.
        l.current = _controller->_links[li].defaultState;
        l.weight = _controller->Layers()[li].Weight;
        _layers.push_back(l);
    }
    // The pose to fall back on is whatever the transforms hold at this moment. A target that is
    // gone still gets an entry, keeping the indices aligned with the bindings.
    for (const Ref<Transform>& r : _targets) {
        Pose p;
        if (Transform* t = r.Get()) {
            p.position = t->LocalPosition();
            p.rotation = t->LocalRotation();
            p.scale = t->LocalScale();
        }
        _rest.push_back(p);
    }
    _pose = _rest;
    // Room for the entries of a busy frame, so that stepping does not allocate.
    _entries.reserve(_layers.size() * MAX_PASSES + 4);
}

// Puts the animated channels back to their recorded values. Playback is not reset, so a further
// step animates from where it was.
void Animator::RestorePose() {
    if (!_controller) return;
    _pose = _rest;
    WritePose();
}

// ------------------------------------------------------------------------------- parameters

const std::vector<std::string>& Animator::ParameterNames() const {
    // Gives the reference something that outlives the call when there is no controller.
    static const std::vector<std::string> none;
    return _controller ? _controller->ParameterNames() : none;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(name) >= 0;
}

// Index of a parameter, or -1 if the name is unknown or the type differs. The type check keeps
// SetFloat on an Int parameter, for example, from writing a field that its conditions do not read.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!_controller) return -1;
    int i = _controller->FindParameter(name);
    if (i < 0 || _controller->Parameters()[static_cast<std::size_t>(i)].Type != type) return -1;
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _values[static_cast<std::size_t>(i)].flag;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int); i >= 0)
        _values[static_cast<std::size_t>(i)].integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].integer : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float); i >= 0)
        _values[static_cast<std::size_t>(i)].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _values[static_cast<std::size_t>(i)].number : 0.0f;
}

// Stays set across steps until a transition that has it as a condition is taken, or until
// ResetTrigger is called.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0)
        _values[static_cast<std::size_t>(i)].flag = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Trigger);
    return i >= 0 && _values[static_cast<std::size_t>(i)].flag;
}

// ------------------------------------------------------------------------------- playback

bool Animator::Play(std::string_view stateName) {
    // Starts the state in the first layer that has one of this name; later layers with the same
    // name are left alone.
    for (int li = 0; li < LayerCount(); ++li) {
        int s = _controller->FindState(li, stateName);
        if (s < 0) continue;
        LayerPlayback& l = _layers[static_cast<std::size_t>(li)];
        l.current = s;
        l.currentTime = 0.0;
        // Drops a running cross-fade, so the new state starts at once without blending.
        l.next = -1;
        l.nextTime = l.elapsed = l.duration = 0.0;
        // Keeps AdvanceLayer from entering the state again. The entry queued here has its
        // behaviours called by RunEntries in a step, not inside Play.
        l.started = true;
        Enter(li, s);
        return true;
    }
    return false;
}

void Animator::SetSpeed(float speed) {
    // NaN is ignored, keeping the former speed, and negative values become 0. At 0 clip time
    // stands still, but a step still checks transitions and writes the pose.
    if (std::isnan(speed)) return;
    _speed = speed > 0.0f ? speed : 0.0f;
}

float Animator::LayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return _layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Clamped to 0..1, so 1.5 is stored as 1; NaN and unknown layers change nothing. The weight
    // stored for layer 0 has no effect on the pose, since Evaluate gives that layer full weight.
    if (layer < 0 || layer >= LayerCount() || std::isnan(weight)) return;
    _layers[static_cast<std::size_t>(layer)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

// During a cross-fade this is the state being left, and NextStateName is the one being entered.
// The view refers to the name inside the controller, so it must not be kept beyond the
// controller's life.
std::string_view Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    int s = _layers[static_cast<std::size_t>(layer)].current;
    if (s < 0) return {};
    return _controller->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(s)].Name;
}

std::string_view Animator::NextStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    int s = _layers[static_cast<std::size_t>(layer)].next;
    if (s < 0) return {};
    return _controller->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(s)].Name;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[static_cast<std::size_t>(layer)].next >= 0;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    const LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    if (l.current < 0) return 0.0f;
    const AnimationClip* clip = _controller->Layers()[static_cast<std::size_t>(layer)]
                                    .States[static_cast<std::size_t>(l.current)]
                                    .Clip.get();
    // The time is not wrapped: 5 seconds into a 2 second clip gives 2.5, whether it loops or
    // holds. A state without a clip reports 0.
    return clip ? static_cast<float>(l.currentTime / clip->Length()) : 0.0f;
}

double Animator::StateSpeed(int layer, int state) const {
    return _controller->Layers()[static_cast<std::size_t>(layer)]
        .States[static_cast<std::size_t>(state)]
        .Speed;
}

// Queues a state entry for RunEntries, skipping states without behaviours, whose range in the
// flattened list is empty.
void Animator::Enter(int layer, int state) {
    std::size_t slot = _stateStart[static_cast<std::size_t>(layer)] + static_cast<std::size_t>(state);
    if (_behaviourStart[slot] != _behaviourStart[slot + 1]) _entries.push_back({layer, state});
}

// ------------------------------------------------------------------------------- the step

void Animator::Step(Engine& engine, float deltaTime) {
    if (!_controller) return;
    const double seconds = static_cast<double>(deltaTime) * _speed;
    // Layers advance in order and share the parameters, so a trigger used up by one layer is no
    // longer set for those after it in the same step.
    for (int li = 0; li < LayerCount(); ++li)
        AdvanceLayer(li, seconds);
    RunEntries(engine);
    // A behaviour may have destroyed the object or taken the controller away.
    if (!IsAlive() || !_controller) return;
    // Runs after the behaviours, so a Play call made in OnStateEnter already shows in this step's
    // pose.
    Evaluate();
    WritePose();
}

// All conditions must hold, so a transition without any passes. The transition's conditions are a
// consecutive run in the layer's shared list. A mode that does not suit the parameter's type
// counts as not met.
bool Animator::ConditionsHold(int layer, const TransitionLink& t) const {
    const auto& conditions = _controller->_links[static_cast<std::size_t>(layer)].conditions;
    for (std::uint32_t k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k) {
        const AnimatorController::ConditionLink& c = conditions[k];
        const ParameterValue& v = _values[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        if (c.type == AnimatorParameterType::Bool || c.type == AnimatorParameterType::Trigger) {
            ok = c.mode == AnimatorConditionMode::True ? v.flag
                                                       : (c.mode == AnimatorConditionMode::False && !v.flag);
        } else {
            // Integers and floats are compared as double, which holds both exactly. Equals is
            // therefore an exact comparison without tolerance.
            const double x = c.type == AnimatorParameterType::Int ? static_cast<double>(v.integer) : v.number;
            const double th = c.threshold;
            switch (c.mode) {
                case AnimatorConditionMode::Greater:
                    ok = x > th;
                    break;
                case AnimatorConditionMode::Less:
                    ok = x < th;
                    break;
                case AnimatorConditionMode::Equals:
                    ok = x == th;
                    break;
                case AnimatorConditionMode::NotEqual:
                    ok = x != th;
                    break;
                default:
                    break;
            }
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(int layer, const TransitionLink& t) const {
    // Without an exit time the conditions alone decide.
    if (!t.hasExitTime) return true;
    const LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    const AnimationClip* clip = _controller->Layers()[static_cast<std::size_t>(layer)]
                                    .States[static_cast<std::size_t>(l.current)]
                                    .Clip.get();
    // The exit time is in clip lengths and is compared with unwrapped time: 2.5 on a 2 second clip
    // is reached at 5 seconds, in the third round of a loop. A state without a clip does not reach
    // any exit time.
    return clip && l.currentTime >= static_cast<double>(t.exitTime) * clip->Length() - EXIT_TOLERANCE;
}

// First transition that can be taken now, or null. Those from any state go before the current
// state's own, and within each list the earlier one wins. The pointer refers into the controller's
// links.
const Animator::TransitionLink* Animator::ReadyTransition(int layer) const {
    const LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    const auto& links = _controller->_links[static_cast<std::size_t>(layer)];
    for (const TransitionLink& t : links.anyState) {
        // Without toSelf, an any-state transition whose conditions stay true would restart its own
        // target over and over.
        if (t.to == l.current && !t.toSelf) continue;
        if (ConditionsHold(layer, t) && ExitTimeReached(layer, t)) return &t;
    }
    for (const TransitionLink& t : links.fromState[static_cast<std::size_t>(l.current)])
        if (ConditionsHold(layer, t) && ExitTimeReached(layer, t)) return &t;
    return nullptr;
}

// Seconds of animator time until the next exit time that would let a transition through, or
// infinity. AdvanceLayer stops there and asks ReadyTransition again.
double Animator::UntilExitTime(int layer) const {
    const LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    const AnimatorState& state =
        _controller->Layers()[static_cast<std::size_t>(layer)].States[static_cast<std::size_t>(l.current)];
    double until = std::numeric_limits<double>::infinity();
    // Without a clip, or at a state speed of 0 or less, no exit time lies ahead; returning here
    // also avoids dividing by 0.
    if (!state.Clip || state.Speed <= 0.0f) return until;
    auto consider = [&](const TransitionLink& t) {
        if (!t.hasExitTime || !ConditionsHold(layer, t)) return;
        // Clip time still to play, turned into step time by the state's speed. For exit time 0.75,
        // length 2, current time 1 and speed 2, needed is 0.5 and until is 0.25 seconds.
        const double needed = static_cast<double>(t.exitTime) * state.Clip->Length() - l.currentTime;
        // Exit times already reached are left out, as ReadyTransition judges those. Using the same
        // tolerance in both places keeps the layer from stopping again for a sliver of rounding.
        if (needed > EXIT_TOLERANCE) until = std::min(until, needed / state.Speed);
    };
    const auto& links = _controller->_links[static_cast<std::size_t>(layer)];
    for (const TransitionLink& t : links.anyState)
        if (t.to != l.current || t.toSelf) consider(t);
    for (const TransitionLink& t : links.fromState[static_cast<std::size_t>(l.current)])
        consider(t);
    return until;
}

void Animator::TakeTransition(int layer, const TransitionLink& t) {
    const auto& conditions = _controller->_links[static_cast<std::size_t>(layer)].conditions;
    // Taking a transition uses up its triggers, so one SetTrigger does not fire a second
    // transition later.
    for (std::uint32_t k = t.firstCondition; k < t.firstCondition + t.conditionCount; ++k)
        if (conditions[k].type == AnimatorParameterType::Trigger)
            _values[static_cast<std::size_t>(conditions[k].parameter)].flag = false;
    LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    // An instant transition replaces the current state and leaves next at -1, so the following
    // pass can take another one straight away. Otherwise both states play side by side until the
    // duration is over.
    if (t.duration <= 0.0f) {
        l.current = t.to;
        l.currentTime = 0.0;
    } else {
        l.next = t.to;
        l.nextTime = 0.0;
        l.elapsed = 0.0;
        l.duration = t.duration;
    }
    // Entry is reported when the cross-fade begins, not when it ends.
    Enter(layer, t.to);
}

void Animator::AdvanceLayer(int layer, double seconds) {
    LayerPlayback& l = _layers[static_cast<std::size_t>(layer)];
    // A negative index means the layer has no state to play.
    if (l.current < 0) return;
    if (!l.started) {
        l.started = true;
        Enter(layer, l.current);
    }
    // The step is cut where a transition starts or a cross-fade ends, so that what follows
    // starts at that moment and not at the next frame: results do not depend on the frame rate.
    double remaining = seconds;
    // Say 0.4 seconds remain, the exit time is 0.25 away and the fade lasts 0.1. One pass plays
    // 0.25, the next starts the fade, the next finishes it, and the last plays the remaining 0.05
    // in the new state.
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        // Transitions are looked for only outside a cross-fade; a running fade is finished first.
        if (l.next < 0) {
            if (const TransitionLink* t = ReadyTransition(layer)) {
                TakeTransition(layer, *t);
                continue;
            }
            const double speed = StateSpeed(layer, l.current);
            const double until = UntilExitTime(layer);
            // Plays exactly up to the exit time, then goes round again so that ReadyTransition
            // sees it as reached. Infinity fails this test for a finite step and the rest is
            // played below.
            if (until <= remaining) {
                l.currentTime += until * speed;
                remaining -= until;
                continue;
            }
            l.currentTime += remaining * speed;
            return;
        }
        const double a = StateSpeed(layer, l.current), b = StateSpeed(layer, l.next);
        const double left = l.duration - l.elapsed;
        if (left <= remaining) {
            l.current = l.next;
            // The entered state has been playing since the fade began, so it keeps that time plus
            // the last piece at its own speed rather than restarting at 0.
            l.currentTime = l.nextTime + left * b;
            l.next = -1;
            l.nextTime = l.elapsed = l.duration = 0.0;
            remaining -= left;
            continue;
        }
        l.currentTime += remaining * a;
        l.nextTime += remaining * b;
        l.elapsed += remaining;
        return;
    }
    // Reached when the passes are used up: the time left is still played, without looking for
    // transitions. The elapsed time is capped at the duration so that the fade factor does not
    // pass 1.
    l.currentTime += remaining * StateSpeed(layer, l.current);
    if (l.next >= 0) {
        l.nextTime += remaining * StateSpeed(layer, l.next);
        l.elapsed = std::min(l.duration, l.elapsed + remaining);
    }
}

void Animator::RunEntries(Engine& engine) {
    if (_entries.empty()) return;
    // Held for the calls: a behaviour may set another controller, which drops the old
    // behaviours and states.
    const std::shared_ptr<const AnimatorController> controller = _controller;
    const std::uint64_t generation = _generation;
    // Entries a behaviour causes (by calling Play) wait for the next step.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a behaviour that calls Play appends to the list and may move its
        // storage.
        const Entry e = _entries[i];
        const AnimatorState& state =
            controller->Layers()[static_cast<std::size_t>(e.layer)].States[static_cast<std::size_t>(e.state)];
        const std::size_t slot =
            _stateStart[static_cast<std::size_t>(e.layer)] + static_cast<std::size_t>(e.state);
        for (std::size_t k = _behaviourStart[slot]; k < _behaviourStart[slot + 1]; ++k) {
            // The shared pointer keeps the behaviour alive through its own call, even if that call
            // replaces the controller and clears the list.
            const std::shared_ptr<StateBehaviour> behaviour = _behaviours[k];
            engine.Guard(this, "OnStateEnter", [&] { behaviour->OnStateEnter(*this, state, e.layer); });
            // After a controller change the entry list has been cleared and may hold entries of
            // the new controller, so this leaves without the erase below.
            if (_generation != generation || !IsAlive()) return;
        }
    }
    // Drops the handled entries from the front and keeps those added meanwhile.
    _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(count));
}

void Animator::Evaluate() {
    // Starting from rest each time keeps earlier frames out of the result: a channel that no
    // active state animates returns to its rest value instead of keeping the last one.
    _pose.assign(_rest.begin(), _rest.end());
    for (int li = 0; li < LayerCount(); ++li) {
        const LayerPlayback& l = _layers[static_cast<std::size_t>(li)];
        // The bottom layer has nothing beneath it but the rest pose, so it counts fully whatever
        // weight is stored.
        const float weight = li == 0 ? 1.0f : l.weight;
        if (l.current >= 0 && weight > 0.0f) EvaluateLayer(li, weight);
    }
}

void Animator::EvaluateLayer(int layer, float weight) {
    const std::size_t li = static_cast<std::size_t>(layer);
    const LayerPlayback& l = _layers[li];
    const AnimatorLayer& authored = _controller->Layers()[li];
    const auto& links = _controller->_links[li];
    // This layer's row of the mask table, indexed by binding.
    const char* mask = _masks.data() + li * _targets.size();
    const AnimationClip* clipA = authored.States[static_cast<std::size_t>(l.current)].Clip.get();
    const AnimatorController::StateLinks& a = links.states[static_cast<std::size_t>(l.current)];
    // The smaller count keeps the loops within both the controller's curve table and the clip's
    // present curves.
    const std::size_t curvesA = clipA ? std::min(a.curveBinding.size(), clipA->Curves().size()) : 0;
    const float timeA = clipA ? clipA->LocalTime(l.currentTime) : 0.0f;

    auto apply = [weight](Pose& pose, const Sample* from, const Sample* to, float fade) {
        // A channel is blended if either state has it; the side lacking it passes null and Blend
        // uses the pose from the layers below.
        const std::uint8_t channels = (from ? from->channels : 0) | (to ? to->channels : 0);
        auto has = [](const Sample* s, std::uint8_t bit) { return s && (s->channels & bit); };
        if (channels & AnimationClip::POSITION)
            Blend(pose.position, has(from, AnimationClip::POSITION) ? &from->position : nullptr,
                  has(to, AnimationClip::POSITION) ? &to->position : nullptr, fade, weight);
        if (channels & AnimationClip::ROTATION)
            Blend(pose.rotation, has(from, AnimationClip::ROTATION) ? &from->rotation : nullptr,
                  has(to, AnimationClip::ROTATION) ? &to->rotation : nullptr, fade, weight);
        if (channels & AnimationClip::SCALE)
            Blend(pose.scale, has(from, AnimationClip::SCALE) ? &from->scale : nullptr,
                  has(to, AnimationClip::SCALE) ? &to->scale : nullptr, fade, weight);
    };

    if (l.next < 0) {
        for (std::size_t c = 0; c < curvesA; ++c) {
            const std::size_t b = static_cast<std::size_t>(a.curveBinding[c]);
            if (!mask[b]) continue;
            const Sample s = SampleCurve(*clipA, c, timeA);
            // With a fade of 0, Blend takes the first sample as it is, so no interpolation between
            // states is done.
            apply(_pose[b], &s, &s, 0.0f);
        }
        return;
    }

    const AnimationClip* clipB = authored.States[static_cast<std::size_t>(l.next)].Clip.get();
    const AnimatorController::StateLinks& bl = links.states[static_cast<std::size_t>(l.next)];
    const std::size_t curvesB = clipB ? std::min(bl.curveBinding.size(), clipB->Curves().size()) : 0;
    const float timeB = clipB ? clipB->LocalTime(l.nextTime) : 0.0f;
    // Share of the cross-fade that has passed: 0.1 of 0.4 seconds gives 0.25. It grows in animator
    // time, independent of either state's speed.
    const float fade = l.duration > 0.0 ? static_cast<float>(l.elapsed / l.duration) : 1.0f;
    // Finds the curve that drives a binding in a state, or -1. It is the reverse of curveBinding
    // and applies the same curve limit, so the two loops agree on which curves exist.
    auto curveOf = [](const AnimatorController::StateLinks& s, std::size_t count, std::size_t binding) {
        if (binding >= s.bindingCurve.size()) return -1;
        int c = s.bindingCurve[binding];
        return c >= 0 && static_cast<std::size_t>(c) < count ? c : -1;
    };
    // Transforms the leaving state animates (with the entering state's values where it has
    // them), then the ones only the entering state animates.
    for (std::size_t c = 0; c < curvesA; ++c) {
        const std::size_t b = static_cast<std::size_t>(a.curveBinding[c]);
        if (!mask[b]) continue;
        const Sample from = SampleCurve(*clipA, c, timeA);
        const int cb = curveOf(bl, curvesB, b);
        if (cb >= 0) {
            const Sample to = SampleCurve(*clipB, static_cast<std::size_t>(cb), timeB);
            apply(_pose[b], &from, &to, fade);
        } else {
            apply(_pose[b], &from, nullptr, fade);
        }
    }
    for (std::size_t c = 0; c < curvesB; ++c) {
        const std::size_t b = static_cast<std::size_t>(bl.curveBinding[c]);
        // Bindings the leaving state also drives were done in the loop above; blending them again
        // would apply the layer's weight twice.
        if (!mask[b] || curveOf(a, curvesA, b) >= 0) continue;
        const Sample to = SampleCurve(*clipB, c, timeB);
        apply(_pose[b], nullptr, &to, fade);
    }
}

void Animator::WritePose() {
    const auto& bindings = _controller->_bindings;
    for (std::size_t b = 0; b < _targets.size() && b < bindings.size(); ++b) {
        Transform* t = _targets[b].Get();
        if (!t) continue;
        // Only channels some binding entry marks as animated are written, which leaves the others
        // free for code that moves the transform itself.
        const std::uint8_t channels = bindings[b].channels;
        const Pose& p = _pose[b];
        // Unchanged values are not written: a still pose must not look like motion to physics.
        if ((channels & AnimationClip::POSITION) && !(t->LocalPosition() == p.position))
            t->SetLocalPosition(p.position);
        if ((channels & AnimationClip::ROTATION) && !(t->LocalRotation() == p.rotation))
            t->SetLocalRotation(p.rotation);
        if ((channels & AnimationClip::SCALE) && !(t->LocalScale() == p.scale)) t->SetLocalScale(p.scale);
    }
}

}  // namespace engine
