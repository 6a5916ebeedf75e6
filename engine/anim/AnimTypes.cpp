/*
 * Describes the animation classes to the type registry, pairing each name used in the data with a
 * member or a getter and setter. Each resource's function registers its enums first, then its
 * records, then the resource that is built from them. RegisterAnimTypes runs the three functions
 * on the global registry, and a constant at the end of the file calls it during static
 * initialisation. Plain records are written straight into their members, while the resources and
 * the component go through setters, so those classes can react to new values.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

void AnimationClip::RegisterType(TypeRegistry& r) {
    // The quoted names are the spelling used in the data, so renaming one here means changing the
    // content that uses it.
    r.AddEnum<KeyInterpolation>("KeyInterpolation",
                                {{"Linear", KeyInterpolation::Linear}, {"Cubic", KeyInterpolation::Cubic}});
    r.AddRecord<Vec3Key>("Vec3Key").Field("Time", &Vec3Key::Time).Field("Value", &Vec3Key::Value);
    // A key can give its rotation in two forms. A Quaternion of four numbers wins when the clip
    // builds its tracks, and Value is used otherwise.
    r.AddRecord<RotationKey>("RotationKey")
        .Field("Time", &RotationKey::Time)
        .Field("Value", &RotationKey::Value)
        .Field("Quaternion", &RotationKey::Quaternion);
    // One curve holds the three channels of one object, and its single Interpolation applies to
    // all of them.
    r.AddRecord<ClipCurve>("ClipCurve")
        .Field("Path", &ClipCurve::Path)
        .Field("Position", &ClipCurve::Position)
        .Field("Rotation", &ClipCurve::Rotation)
        .Field("Scale", &ClipCurve::Scale)
        .Field("Interpolation", &ClipCurve::Interpolation);
    // The curves must go through SetCurves, which also builds the tracks that sampling reads;
    // writing the member directly would leave those out of date. The clip's Validate spells out
    // these field names in its error paths, so rename them in both places.
    r.AddResource<AnimationClip>("AnimationClip")
        .Field("_length", &AnimationClip::Length, &AnimationClip::SetLength)
        .Field("_loop", &AnimationClip::Loop, &AnimationClip::SetLoop)
        .Field("_curves", &AnimationClip::Curves, &AnimationClip::SetCurves);
}

void AnimatorController::RegisterType(TypeRegistry& r) {
    using P = AnimatorParameterType;
    r.AddEnum<P>("AnimatorParameterType",
                 {{"Bool", P::Bool}, {"Trigger", P::Trigger}, {"Int", P::Int}, {"Float", P::Float}});
    using M = AnimatorConditionMode;
    r.AddEnum<M>("AnimatorConditionMode", {{"True", M::True},
                                           {"False", M::False},
                                           {"Greater", M::Greater},
                                           {"Less", M::Less},
                                           {"Equals", M::Equals},
                                           {"NotEqual", M::NotEqual}});
    // There is a default field for bool, int and float, but none of its own for a trigger.
    r.AddRecord<AnimatorParameter>("AnimatorParameter")
        .Field("Name", &AnimatorParameter::Name)
        .Field("Type", &AnimatorParameter::Type)
        .Field("DefaultBool", &AnimatorParameter::DefaultBool)
        .Field("DefaultInt", &AnimatorParameter::DefaultInt)
        .Field("DefaultFloat", &AnimatorParameter::DefaultFloat);
    r.AddRecord<AnimatorCondition>("AnimatorCondition")
        .Field("Parameter", &AnimatorCondition::Parameter)
        .Field("Mode", &AnimatorCondition::Mode)
        .Field("Threshold", &AnimatorCondition::Threshold);
    // Records are registered from the inside out: conditions before the transitions that list
    // them, then states, then the layers that hold both.
    r.AddRecord<AnimatorTransition>("AnimatorTransition")
        .Field("From", &AnimatorTransition::From)
        .Field("To", &AnimatorTransition::To)
        .Field("Conditions", &AnimatorTransition::Conditions)
        .Field("HasExitTime", &AnimatorTransition::HasExitTime)
        .Field("ExitTime", &AnimatorTransition::ExitTime)
        .Field("Duration", &AnimatorTransition::Duration)
        .Field("ToSelf", &AnimatorTransition::ToSelf);
    r.AddRecord<AnimatorState>("AnimatorState")
        .Field("Name", &AnimatorState::Name)
        .Field("Clip", &AnimatorState::Clip)
        .Field("Speed", &AnimatorState::Speed)
        .Field("Behaviours", &AnimatorState::Behaviours);
    r.AddRecord<AnimatorLayer>("AnimatorLayer")
        .Field("Name", &AnimatorLayer::Name)
        .Field("Weight", &AnimatorLayer::Weight)
        .Field("Mask", &AnimatorLayer::Mask)
        .Field("DefaultState", &AnimatorLayer::DefaultState)
        .Field("States", &AnimatorLayer::States)
        .Field("Transitions", &AnimatorLayer::Transitions)
        .Field("AnyStateTransitions", &AnimatorLayer::AnyStateTransitions);
    r.AddResource<AnimatorController>("AnimatorController")
        .Field("_parameters", &AnimatorController::Parameters, &AnimatorController::SetParameters)
        .Field("_layers", &AnimatorController::Layers, &AnimatorController::SetLayers);
}

void Animator::RegisterType(TypeRegistry& r) {
    r.AddComponent<Animator>("Animator")
        .Field("_controller", &Animator::Controller, &Animator::SetController);
}

// Keeps no flag of its own, so a second call runs every registration again on the same global
// registry.
void RegisterAnimTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    AnimationClip::RegisterType(r);
    AnimatorController::RegisterType(r);
    Animator::RegisterType(r);
}

namespace {
// Registered at start-up whenever this file is linked in (the animator system refers to it).
const bool REGISTERED = [] {
    // The call is what matters here; the returned true only gives the constant a value to be
    // initialised with.
    RegisterAnimTypes();
    return true;
}();
}  // namespace

}  // namespace engine
