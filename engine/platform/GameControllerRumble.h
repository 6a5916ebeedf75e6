#pragma once

#include <memory>
#include <string>

#include "engine/services/Haptics.h"

namespace engine {

/// The haptic device of desktop play: the first game controller that can rumble. Pulses drive
/// both motors, the large low-frequency one more the stronger the pulse, so heavy impacts thud
/// and light ones buzz. Opened on the main thread; closed when destroyed.
class GameControllerRumble final : public IHapticDevice {
  public:
    /// Opens the first connected game controller that supports rumble, starting SDL's controller
    /// support on first use; nullptr, quietly, when there is none (or no controller support).
    static std::unique_ptr<GameControllerRumble> OpenFirst();
    ~GameControllerRumble() override;
    GameControllerRumble(const GameControllerRumble&) = delete;
    GameControllerRumble& operator=(const GameControllerRumble&) = delete;

    /// Vibrates with `strength` (clamped to 0..1; 0 or less does nothing) for `seconds`.
    void Rumble(float strength, float seconds) override;
    /// The controller's name (for the log).
    const std::string& Name() const { return _name; }

  private:
    explicit GameControllerRumble(void* controller);

    void* _controller = nullptr;
    std::string _name;
};

}  // namespace engine
