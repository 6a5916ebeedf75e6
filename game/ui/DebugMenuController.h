#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class NumberField;
class Toggle;
class TypeRegistry;
}  // namespace engine

namespace game {

/// The testers' menu (scene "DebugMenu", reached from the home window in development builds):
/// level selection, wiping all stored progress, setting the coins, and six switches that last
/// until the game is closed. Its scene loads are direct, without a fade.
class DebugMenuController : public engine::Behaviour {
  public:
    /// Switches kept for the run (never stored; reset at every start).
    static inline bool ShowSceneName = false;
    static inline bool ShowDebugLog = false;
    static inline bool ShowInterstitialAds = true;
    static inline bool ShowRewardedAds = true;
    static inline bool ShowBannerAds = true;
    static inline bool SendGAEvent = true;
    /// The coins the max-coin button stores.
    static constexpr int MAX_COIN = 99999;

    void OnClickSelectLevelButton();
    /// Erases every stored key, then enters the main scene as on a first install.
    void OnClickDeleteAllDataButton();
    void OnClickMaxCoinButton();
    /// Stores the number typed in the coin field (nothing when it is empty).
    void OnClickSetCoinButton();
    void OnClickCloseButton();
    void OnSceneNameToggleChanged();
    void OnDebugLogToggleChanged();
    void OnInterstitialToggleChanged();
    void OnRewardedToggleChanged();
    void OnBannerToggleChanged();
    void OnGAEventToggleChanged();

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Start() override;

  private:
    static bool IsOn(const engine::Ref<engine::Toggle>& toggle, bool otherwise);

    engine::Ref<engine::Toggle> _showSceneNameToggle;
    engine::Ref<engine::Toggle> _showDebugLogToggle;
    engine::Ref<engine::Toggle> _showInterstitialToggle;
    engine::Ref<engine::Toggle> _showRewardedToggle;
    engine::Ref<engine::Toggle> _showBannerToggle;
    engine::Ref<engine::Toggle> _sendGAEventToggle;
    engine::Ref<engine::NumberField> _coinField;
};

}  // namespace game
