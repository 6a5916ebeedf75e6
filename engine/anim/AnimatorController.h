#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorLayer.h"
#include "engine/anim/AnimatorParameter.h"
#include "engine/assets/Resource.h"

namespace engine {

class TypeRegistry;

/// An animation controller (resource "AnimatorController"): the parameters the game sets and
/// the layers of states, clips and transitions they drive. Shared by every Animator that names
/// it; each animator keeps its own parameter values and playback. Not changed once animators
/// use it.
class AnimatorController : public Resource {
  public:
    /// The declared parameters, in order.
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    void SetParameters(const std::vector<AnimatorParameter>& parameters);
    /// The parameters' names, in declaration order.
    const std::vector<std::string>& ParameterNames() const { return _parameterNames; }
    /// The index of the parameter of that name, or -1.
    int FindParameter(std::string_view name) const;
    /// The layers, base layer first.
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }
    void SetLayers(const std::vector<AnimatorLayer>& layers);
    /// The index of the state of that name in a layer, or -1.
    int FindState(int layer, std::string_view name) const;

    /// Refuses conditions on undeclared parameters or with a mode that does not fit them,
    /// transitions between states the layer lacks, transitions that would fire every frame,
    /// duplicate names, and layers without states. Whether the animated transforms exist is
    /// checked where an Animator names the controller.
    void Validate() const override;

    /// Declares the controller and its records to the data files.
    static void RegisterType(TypeRegistry& registry);

  private:
    friend class Animator;

    /// A transform some clip of the controller animates, by path from the animator's object.
    struct Binding {
        std::string path;
        std::uint8_t channels = 0;  // AnimationClip channel bits over all clips
        int layer = 0, state = 0;   // the first state whose clip names it (for messages)
    };
    /// A state's clip curves against the bindings.
    struct StateLinks {
        std::vector<int> curveBinding;  // per curve of the clip
        std::vector<int> bindingCurve;  // per binding: the clip's curve for it, or -1
    };
    struct ConditionLink {
        int parameter = 0;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        AnimatorConditionMode mode = AnimatorConditionMode::True;
        float threshold = 0.0f;
    };
    struct TransitionLink {
        int to = 0;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        bool toSelf = false;
        std::uint32_t firstCondition = 0, conditionCount = 0;
    };
    struct LayerLinks {
        int defaultState = -1;
        std::vector<StateLinks> states;
        std::vector<TransitionLink> anyState;
        std::vector<std::vector<TransitionLink>> fromState;  // per state
        std::vector<ConditionLink> conditions;
    };

    /// Rebuilds the links from the fields; names that do not resolve are left out (Validate
    /// reports them for files).
    void Link();
    bool LinkTransition(const AnimatorTransition& t, LayerLinks& layer, TransitionLink& out) const;

    std::vector<AnimatorParameter> _parameters;
    std::vector<std::string> _parameterNames;
    std::vector<AnimatorLayer> _layers;
    std::vector<Binding> _bindings;
    std::vector<LayerLinks> _links;
};

}  // namespace engine
