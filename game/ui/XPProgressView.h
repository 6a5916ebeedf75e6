#pragma once

#include <functional>
#include <string>

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/data/RankInfo.h"

namespace engine {
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class UiParticleBurst;

/// The rank bar of the result window: the rank reached, the next rank (or "MAX"), a bar filled
/// between their requirements and the play's experience as "+N". It reads the stored total when
/// it is created, so it always starts from the total before this play; CalculateXP adds the
/// play's experience, stores the new total (capped at the top rank's requirement) and animates
/// one rank step at most. A stored total outside 0 to the cap (a tampered save) is taken as the
/// nearest end, with one error logged.
class XPProgressView : public engine::Behaviour {
  public:
    /// How long the bar and the counter take.
    static constexpr float BAR_SECONDS = 1.0f;

    /// The play's experience, shown as "+N".
    void SetAdditionalXPValue(int value);
    /// Adds, stores and animates, then calls `onComplete` (at once, storing nothing, when the
    /// player was already at the top rank).
    engine::Routine CalculateXP(std::function<void()> onComplete);
    /// Animates the bar to `value` (0 to 1) and the counter down to 0; ends with the bar's tween.
    engine::Routine SetBarValue(float value);
    /// The bar came full: the labels move on one rank (except at the cap) and the effect plays.
    void OnRankUp();

    /// The new total reached the next rank's requirement.
    bool DidRankUp() const { return _didRankUp; }
    /// The stored total was already at the top rank when the view was created.
    bool AlreadyMaxRank() const { return _alreadyMaxRank; }
    /// The label for a rank's right-hand end: "MAX" for the top rank's requirement.
    std::string NextLabel(const RankInfo& next) const;

    static void RegisterType(engine::TypeRegistry& registry);

  protected:
    void Awake() override;

  private:
    float Progress(long long total) const;

    engine::Ref<engine::Text> _currentRankText;
    engine::Ref<engine::Text> _nextRankText;
    engine::Ref<engine::Image> _progressFillImage;
    engine::Ref<engine::Text> _additionalXPText;
    engine::Ref<UiParticleBurst> _rankUpEffect;

    int _currentXP = 0;
    int _additionalXP = 0;
    int _calculatedXP = 0;
    int _maxXP = 0;
    int _nextIndex = 0;  // position of _nextRankInfo in the table
    RankInfo _currentRankInfo;
    RankInfo _nextRankInfo;
    bool _didRankUp = false;
    bool _alreadyMaxRank = false;
    bool _hasTable = false;
    bool _rankedUp = false;
};

}  // namespace game
