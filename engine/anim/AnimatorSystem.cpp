/*
 * Keeps the list of enabled animators and steps them once a frame, in the order they were added.
 * State behaviours run during a step may enable or disable animators, so the list never shrinks
 * while it is being walked.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(Engine& engine) : _engine(engine) {
    RegisterAnimTypes();
}

void AnimatorSystem::Add(Animator& animator) {
    // Adding an animator twice has no effect, so it is not stepped twice in a frame.
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end())
        _animators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    // Erasing now would shift later animators under the running loop and skip one, so the slot is
    // emptied and swept up afterwards.
    if (_stepping) {
        *it = nullptr;
        _holes = true;
    } else {
        _animators.erase(it);
    }
}

std::size_t AnimatorSystem::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::OnAnimate() {
    const float dt = _engine.DeltaTime();
    // Also turns away a NaN delta.
    if (!(dt > 0.0f)) return;
    _stepping = true;
    // Animators enabled during the step (by a state behaviour) start with the next one.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = _animators[i];
        if (!a) continue;
        _engine.Guard(a, "animate", [&] { a->Step(_engine, dt); });
    }
    _stepping = false;
    if (_holes) {
        _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
        _holes = false;
    }
}

}  // namespace engine
