/*
 * Turns the time since Start into a child index each frame and keeps only that child active.
 */
#include "game/admode/ShowCase.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

namespace {
// Frame times add up in steps of 1/60 s; without this a child would stay one frame too long.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

void ShowCase::Start() {
    _childc = GetTransform().ChildCount();
    _startTime = engine::Time::GameTime();
}

void ShowCase::Update() {
    // At speed 2, 1.2 s after Start gives floor(2.4) = 2, the third child.
    const double shown = std::floor((engine::Time::GameTime() - _startTime + TIME_TOLERANCE) * _speed);
    Show(shown >= 0.0 && shown < _childc ? static_cast<int>(shown) : -1);
}

void ShowCase::Show(int index) {
    engine::Transform& t = GetTransform();
    // Children added after Start are left alone, and the current count keeps the loop in range
    // when some were removed.
    const int count = std::min(_childc, t.ChildCount());
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& child = t.GetChild(i)->GetSceneObject();
        if (child.ActiveSelf() != (i == index)) child.SetActive(i == index);
    }
    _shown = index;
}

void ShowCase::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<ShowCase>("ShowCase").Field("speed", &ShowCase::_speed);
}

CATCHBACK_REGISTER_TYPE(ShowCase);

}  // namespace game
