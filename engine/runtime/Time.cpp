/*
 * Forwards the static time queries and setters to the current engine, so nothing is stored here
 * and the values change with whichever engine is current. Code that may run while no engine is
 * current can ask Engine::HasCurrent first, as RoutineHandle::IsRunning does.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Engine.h"

namespace engine {

double Time::GameTime() {
    return Engine::Current().GameTime();
}
float Time::DeltaTime() {
    return Engine::Current().DeltaTime();
}
double Time::UnscaledTime() {
    return Engine::Current().UnscaledTime();
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().UnscaledDeltaTime();
}
float Time::TimeScale() {
    return Engine::Current().TimeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
float Time::FixedDeltaTime() {
    return Engine::Current().FixedDeltaTime();
}
void Time::SetFixedDeltaTime(float seconds) {
    Engine::Current().SetFixedDeltaTime(seconds);
}
double Time::FixedTime() {
    return Engine::Current().FixedTime();
}
float Time::MaximumDeltaTime() {
    return Engine::Current().MaximumDeltaTime();
}
std::uint64_t Time::FrameCount() {
    return Engine::Current().FrameCount();
}
bool Time::InFixedStep() {
    return Engine::Current().InFixedStep();
}

}  // namespace engine
