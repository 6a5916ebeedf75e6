/*
 * Turns the parameters and layers of a controller, which are written by name, into index tables,
 * and checks those same fields for mistakes. Either setter copies its list and rebuilds all the
 * links, so parameters and layers may be set in any order. Linking is lenient: a transition whose
 * state or parameter name does not resolve is left out. Validate is strict: it changes nothing and
 * throws a FieldFault carrying the path of the first offending field. Both rest on the same
 * first-match name lookups, so an index means the same thing in the links as in the checks.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateBehaviour.h"

namespace engine {

namespace {

// The empty path passes because it names the animator's own object. Otherwise each slash must
// stand between two non-empty names: "a/b" passes, while "/a", "a/" and "a//b" do not.
bool IsChildPath(const std::string& path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string::npos;
}

const char* KindName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Trigger:
            return "a trigger";
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Float:
            return "a float";
    }
    // Reached only by a value outside the enum. The caller appends " parameter", so the message
    // still reads as a sentence.
    return "a";
}

/// Whether a condition mode can test a parameter of that type.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == M::True || mode == M::False;
        case AnimatorParameterType::Trigger:
            return mode == M::True;
        case AnimatorParameterType::Int:
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    return false;
}

const char* ModesFor(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "True or False";
        case AnimatorParameterType::Trigger:
            return "True (the trigger is set)";
        default:
            return "Greater, Less, Equals or NotEqual";
    }
}

// The first match wins and -1 means none. Validate relies on this to spot duplicates, so the
// search must keep running from the front.
int StateIndex(const AnimatorLayer& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.States.size(); ++i)
        if (layer.States[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

void AnimatorController::SetParameters(const std::vector<AnimatorParameter>& parameters) {
    _parameters = parameters;
    // The links hold parameter indices and types, so a new list makes the old ones stale.
    // Transitions dropped earlier for an undeclared parameter are picked up here, since linking
    // starts again from the layer fields.
    Link();
}

void AnimatorController::SetLayers(const std::vector<AnimatorLayer>& layers) {
    _layers = layers;
    Link();
}

// Searches the names gathered by Link, not the parameters themselves, so it is right only once
// Link has refreshed them.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameterNames.size(); ++i)
        if (_parameterNames[i] == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // A layer index out of range counts as a state not found, so callers may pass an unchecked
    // index.
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    return StateIndex(_layers[static_cast<std::size_t>(layer)], name);
}

// Fills everything in the link except its target state, which Link sets beforehand. The conditions
// go to the end of the layer's shared list and the link keeps just their range: with 3 conditions
// already there and 2 added, firstCondition is 3 and conditionCount is 2.
bool AnimatorController::LinkTransition(const AnimatorTransition& t, LayerLinks& layer,
                                        TransitionLink& out) const {
    out.hasExitTime = t.HasExitTime;
    out.exitTime = t.ExitTime;
    // Written as a test for greater than 0 so that a negative or NaN duration becomes an immediate
    // switch.
    out.duration = t.Duration > 0.0f ? t.Duration : 0.0f;
    out.toSelf = t.ToSelf;
    out.firstCondition = static_cast<std::uint32_t>(layer.conditions.size());
    for (const AnimatorCondition& c : t.Conditions) {
        int p = FindParameter(c.Parameter);
        if (p < 0) {
            // Takes back the conditions this transition has already added. The whole transition is
            // refused, because dropping just the unresolved condition would let it fire more
            // easily than written.
            layer.conditions.resize(out.firstCondition);
            return false;
        }
        layer.conditions.push_back({p, _parameters[static_cast<std::size_t>(p)].Type, c.Mode, c.Threshold});
    }
    out.conditionCount = static_cast<std::uint32_t>(layer.conditions.size()) - out.firstCondition;
    return true;
}

void AnimatorController::Link() {
    // The names come first because LinkTransition looks parameters up through them.
    _parameterNames.clear();
    for (const AnimatorParameter& p : _parameters)
        _parameterNames.push_back(p.Name);
    _bindings.clear();
    // All layers get fresh links up front, so the references into this vector taken below stay
    // valid while the loop fills them.
    _links.assign(_layers.size(), LayerLinks{});
    // Gives each distinct path one binding shared by all layers and states. It returns an index
    // rather than a reference because adding a binding may move the vector. The layer and state
    // stored are those that named the path first.
    auto bindingOf = [this](const std::string& path, int layer, int state) {
        for (std::size_t b = 0; b < _bindings.size(); ++b)
            if (_bindings[b].path == path) return static_cast<int>(b);
        _bindings.push_back({path, 0, layer, state});
        return static_cast<int>(_bindings.size()) - 1;
    };
    for (std::size_t li = 0; li < _layers.size(); ++li) {
        const AnimatorLayer& layer = _layers[li];
        LayerLinks& links = _links[li];
        const int states = static_cast<int>(layer.States.size());
        if (states > 0) {
            // An empty name means the first state, and a name that does not resolve falls back to
            // it too. A layer without states keeps the -1 from LayerLinks.
            links.defaultState = layer.DefaultState.empty() ? 0 : StateIndex(layer, layer.DefaultState);
            if (links.defaultState < 0) links.defaultState = 0;
        }
        links.states.resize(layer.States.size());
        links.fromState.resize(layer.States.size());
        for (int si = 0; si < states; ++si) {
            const AnimationClip* clip = layer.States[static_cast<std::size_t>(si)].Clip.get();
            // The state keeps an empty curve list, so in the last pass all its bindings map to -1.
            if (!clip) continue;
            for (std::size_t ci = 0; ci < clip->Curves().size(); ++ci) {
                int b = bindingOf(clip->Curves()[ci].Path, static_cast<int>(li), si);
                // Channels add up over the clips: if one animates the position of a transform and
                // another its rotation, the single binding ends up with both bits.
                _bindings[static_cast<std::size_t>(b)].channels |= clip->Channels(ci);
                links.states[static_cast<std::size_t>(si)].curveBinding.push_back(b);
            }
        }
        for (const AnimatorTransition& t : layer.Transitions) {
            TransitionLink link;
            int from = StateIndex(layer, t.From);
            link.to = StateIndex(layer, t.To);
            if (from < 0 || link.to < 0 || !LinkTransition(t, links, link)) continue;
            // Appending keeps the declared order within each source state, which is the order the
            // transitions are to be tried in.
            links.fromState[static_cast<std::size_t>(from)].push_back(link);
        }
        for (const AnimatorTransition& t : layer.AnyStateTransitions) {
            TransitionLink link;
            link.to = StateIndex(layer, t.To);
            if (link.to < 0 || !LinkTransition(t, links, link)) continue;
            links.anyState.push_back(link);
        }
    }
    // Every state can now tell which of its curves drives a binding, in constant time.
    for (LayerLinks& links : _links)
        for (StateLinks& s : links.states) {
            // This needs the final number of bindings, so it waits until all layers are linked.
            // With three bindings and curves that drive bindings 2 and 0, the table becomes {1,
            // -1, 0}.
            s.bindingCurve.assign(_bindings.size(), -1);
            for (std::size_t ci = 0; ci < s.curveBinding.size(); ++ci) {
                int& slot = s.bindingCurve[static_cast<std::size_t>(s.curveBinding[ci])];
                // When two curves of a clip name the same path, the first one is kept.
                if (slot < 0) slot = static_cast<int>(ci);
            }
        }
}

// Throws at the first fault, so later checks may count on earlier ones. Paths are built from list
// indices, such as "/_layers/0/States/2/Name" for the third state of the first layer.
void AnimatorController::Validate() const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        const std::string at = "/_parameters/" + std::to_string(i) + "/Name";
        const std::string& name = _parameters[i].Name;
        if (name.empty()) throw FieldFault(at, "a parameter needs a name");
        // The lookup gives the first parameter of that name, so a repeat at index 3 of a name
        // first used at 1 gets 1 back and is reported at the later place.
        if (FindParameter(name) != static_cast<int>(i))
            throw FieldFault(at, "the parameter '" + name + "' is declared twice");
    }
    for (std::size_t li = 0; li < _layers.size(); ++li) {
        const AnimatorLayer& layer = _layers[li];
        const std::string at = "/_layers/" + std::to_string(li);
        const std::string inLayer = " in layer '" + layer.Name + "'";
        if (layer.States.empty()) throw FieldFault(at + "/States", "a layer needs at least one state");
        // Negating the accepted range also refuses NaN, for which both comparisons are false. The
        // checks on speed, duration and exit time use the same form, with isfinite added because
        // they have no upper bound.
        if (!(layer.Weight >= 0.0f && layer.Weight <= 1.0f))
            throw FieldFault(at + "/Weight", "the weight must lie between 0 and 1");
        for (std::size_t m = 0; m < layer.Mask.size(); ++m)
            if (!IsChildPath(layer.Mask[m]))
                throw FieldFault(at + "/Mask/" + std::to_string(m),
                                 "'" + layer.Mask[m] + "' is not a path of child names");
        if (!layer.DefaultState.empty() && StateIndex(layer, layer.DefaultState) < 0)
            throw FieldFault(at + "/DefaultState", "no state '" + layer.DefaultState + "'" + inLayer);
        for (std::size_t si = 0; si < layer.States.size(); ++si) {
            const AnimatorState& s = layer.States[si];
            const std::string sat = at + "/States/" + std::to_string(si);
            if (s.Name.empty()) throw FieldFault(sat + "/Name", "a state needs a name");
            if (StateIndex(layer, s.Name) != static_cast<int>(si))
                throw FieldFault(sat + "/Name", "the state '" + s.Name + "' is there twice" + inLayer);
            if (!(s.Speed >= 0.0f) || !std::isfinite(s.Speed))
                throw FieldFault(sat + "/Speed", "the speed must be 0 or more");
            for (std::size_t b = 0; b < s.Behaviours.size(); ++b)
                if (!s.Behaviours[b])
                    throw FieldFault(sat + "/Behaviours/" + std::to_string(b), "expected a behaviour's name");
        }
        // Shared by both transition lists. For an any-state transition `from` stays -1, which
        // skips the checks that need a known source state.
        auto checkTransition = [&](const AnimatorTransition& t, const std::string& tat, bool anyState) {
            if (anyState && !t.From.empty())
                throw FieldFault(tat + "/From", "an any-state transition leaves whatever state plays");
            int from = anyState ? -1 : StateIndex(layer, t.From);
            if (!anyState && from < 0) throw FieldFault(tat + "/From", "no state '" + t.From + "'" + inLayer);
            if (StateIndex(layer, t.To) < 0)
                throw FieldFault(tat + "/To", "no state '" + t.To + "'" + inLayer);
            if (!(t.Duration >= 0.0f) || !std::isfinite(t.Duration))
                throw FieldFault(tat + "/Duration", "the cross-fade time must be 0 seconds or more");
            if (t.HasExitTime) {
                if (!(t.ExitTime >= 0.0f) || !std::isfinite(t.ExitTime))
                    throw FieldFault(tat + "/ExitTime", "the exit time must be 0 or more");
                // Exit times are measured in clip lengths, so a source state without a clip has
                // nothing to measure against. An any-state transition has no fixed source and is
                // not tested for this.
                if (from >= 0 && !layer.States[static_cast<std::size_t>(from)].Clip)
                    throw FieldFault(
                        tat + "/HasExitTime",
                        "the state '" + t.From + "' has no clip, so it never reaches an exit time");
            } else if (t.Conditions.empty()) {
                throw FieldFault(
                    tat, "a transition needs a condition or an exit time (it would fire on every frame)");
            }
            for (std::size_t ci = 0; ci < t.Conditions.size(); ++ci) {
                const AnimatorCondition& c = t.Conditions[ci];
                const std::string cat = tat + "/Conditions/" + std::to_string(ci);
                int p = FindParameter(c.Parameter);
                if (p < 0)
                    throw FieldFault(cat + "/Parameter",
                                     "no parameter '" + c.Parameter + "' in the controller's _parameters");
                // The type decides which modes and thresholds are allowed, so the parameter has to
                // be resolved first.
                AnimatorParameterType type = _parameters[static_cast<std::size_t>(p)].Type;
                if (!ModeFits(type, c.Mode))
                    throw FieldFault(cat + "/Mode", "'" + c.Parameter + "' is " + KindName(type) +
                                                        " parameter: the mode must be " + ModesFor(type));
                // NaN differs from its own floor and is refused here for an int. An infinity
                // equals its floor and passes on to the finite check below.
                if (type == AnimatorParameterType::Int && c.Threshold != std::floor(c.Threshold))
                    throw FieldFault(
                        cat + "/Threshold",
                        "'" + c.Parameter + "' is an int parameter: compare it with a whole number");
                if (!std::isfinite(c.Threshold)) throw FieldFault(cat + "/Threshold", "not a number");
            }
        };
        for (std::size_t ti = 0; ti < layer.Transitions.size(); ++ti)
            checkTransition(layer.Transitions[ti], at + "/Transitions/" + std::to_string(ti), false);
        for (std::size_t ti = 0; ti < layer.AnyStateTransitions.size(); ++ti)
            checkTransition(layer.AnyStateTransitions[ti], at + "/AnyStateTransitions/" + std::to_string(ti),
                            true);
    }
}

}  // namespace engine
