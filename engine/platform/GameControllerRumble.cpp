#include "engine/platform/GameControllerRumble.h"

#include <SDL.h>

#include <cmath>

namespace engine {

std::unique_ptr<GameControllerRumble> GameControllerRumble::OpenFirst() {
    // Each open device holds one reference to SDL's controller support and gives it back when
    // closed, so support that found nothing is shut again at once.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c))
            return std::unique_ptr<GameControllerRumble>(new GameControllerRumble(c));
        SDL_GameControllerClose(c);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

GameControllerRumble::GameControllerRumble(void* controller) : _controller(controller) {
    const char* name = SDL_GameControllerName(static_cast<SDL_GameController*>(controller));
    _name = name ? name : "game controller";
}

GameControllerRumble::~GameControllerRumble() {
    SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllerRumble::Rumble(float strength, float seconds) {
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;  // also refuses not-a-number
    const float s = strength < 1.0f ? strength : 1.0f;
    const Uint16 high = static_cast<Uint16>(std::lround(s * 65535.0f));
    const Uint16 low = static_cast<Uint16>(std::lround(s * s * 65535.0f));
    // SDL stops the motors when the time is up (while events are being pumped).
    const double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    const Uint32 duration = static_cast<Uint32>(ms < 10000.0 ? ms : 10000.0);
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(_controller), low, high, duration);
}

}  // namespace engine
