#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// Carries the ad-capture build flag into the game: on creation it publishes its authored
/// value as BuildSettings::IsFacebookAdMode().
class BuildSettings : public engine::Behaviour {
  public:
    /// Whether this is the ad-capture build (the value of the last BuildSettings created).
    static bool IsFacebookAdMode() { return _isFacebookAdMode; }
    /// Authored value of the flag (set before the object wakes).
    void SetFacebookAdModeField(bool value) { _facebookAdMode = value; }
    bool FacebookAdModeField() const { return _facebookAdMode; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override { _isFacebookAdMode = _facebookAdMode; }

  private:
    bool _facebookAdMode = false;
    static inline bool _isFacebookAdMode = false;
};

}  // namespace game
