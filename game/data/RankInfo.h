#pragma once

namespace game {

/// One rank: its number and the experience it needs.
class RankInfo {
  public:
    /// The rank number shown.
    int RankValue() const { return _rankValue; }
    /// Experience points needed for this rank.
    int RequiredXP() const { return _requiredXP; }

  private:
    friend class RankSetting;
    int _rankValue = 0;
    int _requiredXP = 0;
};

}  // namespace game
