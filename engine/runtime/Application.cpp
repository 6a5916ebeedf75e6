/*
 * Forwards frame pacing and quitting to the current engine, and keeps the data folder in
 * process-wide state that no engine owns. The pacing calls need a live engine, because
 * Engine::Current throws without one, while the quit calls test for one first.
 */
#include "engine/runtime/Application.h"

#include <cstdlib>

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
struct AppState {
    std::string dataPath;
};
AppState& State() {
    static AppState s;
    return s;
}
std::string DefaultDataPath() {
    // Testing *xdg as well treats a variable that is set but empty like an unset one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/catchback";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/catchback";
    return "./catchback-data";
}
}  // namespace

int Application::TargetFrameRate() {
    return Engine::Current().TargetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
int Application::VSyncCount() {
    return Engine::Current().VSyncCount();
}
void Application::SetVSyncCount(int count) {
    Engine::Current().SetVSyncCount(count);
}

const std::string& Application::PersistentDataPath() {
    auto& s = State();
    // Resolved on first read, so storing an empty path makes the next read work out the default
    // again.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    return s.dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
}

void Application::Quit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}
bool Application::IsQuitRequested() {
    return Engine::HasCurrent() && Engine::Current().QuitRequested();
}

}  // namespace engine
