#pragma once

#include "game/core/SingletonComponent.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The bridge to the publisher's analytics: sets it up on creation (every copy does, the SDK
/// takes repeated set-up) and sends the level progress events with empty parameter dictionaries.
class PlenkManager : public SingletonComponent<PlenkManager> {
  public:
    /// A level attempt started; `currentLevelNum` is the level number shown (clear count + 1).
    void SendLevelStartEvent(int currentLevelNum);
    /// The attempt was lost.
    void SendLevelFailedEvent();
    /// The attempt was won.
    void SendLevelCompleteEvent();
    /// The player reached level `levelNum`.
    void SendLevelUpEvent(int levelNum);

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;
};

}  // namespace game
