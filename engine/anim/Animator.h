#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class AnimatorSystem;
class Engine;
class StateBehaviour;
class Transform;
class TypeRegistry;

/// Plays an animation controller on its object and the transforms below it. The animate step
/// of every frame (after Update, tweens and routines, before LateUpdate) advances each enabled
/// animator by the frame's game time times its speed and writes the pose.
///
/// The animator owns the local position, rotation or scale of a transform only when some clip of
/// its controller animates that channel; it writes those every frame (a channel the playing
/// states leave alone goes back to the value it had when the controller was set) and never
/// touches anything else, so other transforms keep what code or tweens give them. A disabled
/// animator neither advances nor writes.
class Animator : public Behaviour {
  public:
    Animator();
    ~Animator() override;

    /// The controller played, or empty.
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }
    /// Sets the controller and starts every layer over in its default state. The transforms its
    /// clips animate and its layers mask must exist below this object; otherwise it throws
    /// std::invalid_argument and keeps the controller it had. The transforms of a controller it
    /// had go back to where they were when that one was set.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    /// The controller's parameter names in its order (empty without a controller).
    const std::vector<std::string>& ParameterNames() const;
    /// Whether the controller declares a parameter of that name.
    bool HasParameter(std::string_view name) const;
    /// Parameter values by name. A name the controller does not declare, or one of another
    /// type, is ignored (reads give false or 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    /// Switches at once, without a cross-fade, to the state of that name in the first layer
    /// that has one, from its start; a cross-fade in progress there is dropped. False when no
    /// layer has the state.
    bool Play(std::string_view stateName);

    /// Playback speed of every layer (1: as authored; negative values count as 0).
    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    /// Number of layers of the controller.
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    /// A layer's weight (starts as authored; the base layer always counts fully).
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    /// The state a layer plays (the one it leaves during a cross-fade), or "".
    std::string_view CurrentStateName(int layer) const;
    /// The state a layer cross-fades to, or "" when it is not in a transition.
    std::string_view NextStateName(int layer) const;
    /// Whether a layer is cross-fading.
    bool IsInTransition(int layer) const;
    /// How far the current state of a layer has played, in lengths of its clip (0 without one).
    float NormalizedTime(int layer) const;

    void OnEnable() override;
    void OnDisable() override;

    /// Declares the class to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    friend class AnimatorSystem;

    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };
    struct ParameterValue {
        bool flag = false;
        int integer = 0;
        float number = 0.0f;
    };
    struct LayerPlayback {
        int current = -1;
        double currentTime = 0.0;  // seconds of clip played (state speed applied)
        int next = -1;
        double nextTime = 0.0;
        double elapsed = 0.0, duration = 0.0;  // of the cross-fade, in layer seconds
        bool started = false;
        float weight = 1.0f;
    };
    struct Entry {
        int layer;
        int state;
    };

    /// Advances the layers by `deltaTime` seconds, tells behaviours about entered states and
    /// writes the pose (called by the animate step).
    void Step(Engine& engine, float deltaTime);
    using TransitionLink = AnimatorController::TransitionLink;
    void AdvanceLayer(int layer, double seconds);
    /// The first transition of the layer that may be taken now, or nullptr.
    const TransitionLink* ReadyTransition(int layer) const;
    /// Layer seconds until an exit-time transition whose conditions hold becomes ready.
    double UntilExitTime(int layer) const;
    bool ConditionsHold(int layer, const TransitionLink& transition) const;
    bool ExitTimeReached(int layer, const TransitionLink& transition) const;
    void TakeTransition(int layer, const TransitionLink& transition);
    void Enter(int layer, int state);
    void RunEntries(Engine& engine);
    void Evaluate();
    void EvaluateLayer(int layer, float weight);
    void WritePose();
    void RestorePose();
    double StateSpeed(int layer, int state) const;
    /// The index of the parameter of that name and type, or -1.
    int Parameter(std::string_view name, AnimatorParameterType type) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<ParameterValue> _values;
    std::vector<LayerPlayback> _layers;
    std::vector<Ref<Transform>> _targets;  // per binding
    std::vector<Pose> _rest, _pose;        // per binding
    std::vector<char> _masks;              // per layer, per binding: whether the layer may move it
    std::vector<std::shared_ptr<StateBehaviour>> _behaviours;
    std::vector<std::size_t> _behaviourStart;  // per state over all layers, plus one end entry
    std::vector<std::size_t> _stateStart;      // per layer: index of its first state above
    std::vector<Entry> _entries;               // states entered whose behaviours are still to hear it
    std::uint64_t _generation = 0;             // bumped whenever the controller is set
    float _speed = 1.0f;
    AnimatorSystem* _system = nullptr;
    bool _registered = false;
};

}  // namespace engine
