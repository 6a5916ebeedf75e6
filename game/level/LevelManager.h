#pragma once

#include "engine/scene/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

/// The level's manager, on the level scene's root object "Level". When it is created it sets
/// the per-level flags that the hands, windows, enemies and tutorials read; they keep their
/// values until the next level manager is created.
class LevelManager : public engine::Behaviour {
  public:
    /// The 1st, 2nd, 5th or 16th level played (clear count 0, 1, 4 or 15).
    static bool IsTutorialLevel() { return _isTutorialLevel; }
    /// The throw tutorial (clear count 0).
    static bool IsThrowTutorial() { return _isThrowTutorial; }
    /// The aim tutorial (clear count 1).
    static bool IsAimTutorial() { return _isAimTutorial; }
    /// A reflect tutorial (clear count 4 or 15).
    static bool IsReflectTutorial() { return _isReflectTutorial; }
    /// The stored current level's name contains "Bonus".
    static bool IsBonusLevel() { return _isBonusLevel; }

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    static void SetIsTutorialLevel(bool value) { _isTutorialLevel = value; }
    static void SetIsThrowTutorial(bool value) { _isThrowTutorial = value; }
    static void SetIsAimTutorial(bool value) { _isAimTutorial = value; }
    static void SetIsReflectTutorial(bool value) { _isReflectTutorial = value; }
    static void SetIsBonusLevel(bool value) { _isBonusLevel = value; }

    static inline bool _isTutorialLevel = false;
    static inline bool _isThrowTutorial = false;
    static inline bool _isAimTutorial = false;
    static inline bool _isReflectTutorial = false;
    static inline bool _isBonusLevel = false;
};

}  // namespace game
