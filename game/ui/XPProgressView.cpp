/*
 * Turns the stored experience total into rank labels and a bar, then plays the gain from one
 * round. Awake reads the total and finds the current and next rank, which the later steps use
 * unchanged. SetAdditionalXPValue must come before CalculateXP, which stores the new total and
 * awaits SetBarValue; when the bar comes full, its update callback calls OnRankUp. The members
 * hold the state from before the gain, except _calculatedXP, which holds the new total.
 */
#include "game/ui/XPProgressView.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/data/GameSetting.h"
#include "game/data/RankSetting.h"
#include "game/ui/UiParticleBurst.h"

namespace game {

namespace {

const std::vector<RankInfo>* Table() {
    GameSetting* settings = GameSetting::Instance();
    return settings ? &settings->Rank().RankTable() : nullptr;
}

void SetLabel(const engine::Ref<engine::Text>& text, const std::string& value) {
    // A label that is not set is skipped, so each text is optional.
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void XPProgressView::Awake() {
    const std::vector<RankInfo>* table = Table();
    if (!table || table->empty()) {
        engine::Log::Error("XPProgressView: there is no rank table; the rank bar shows nothing");
        SetLabel(_currentRankText, "");
        SetLabel(_nextRankText, "");
        if (engine::Image* fill = _progressFillImage.Get()) fill->SetFillAmount(0.0f);
        // _hasTable stays false, which makes CalculateXP finish at once without storing anything.
        return;
    }
    _hasTable = true;
    // The last entry is taken as the cap, so the table must be in rising order of requirement.
    _maxXP = table->back().RequiredXP();
    const int stored = Data::GetTotalXP();
    // The inner max keeps the upper bound from falling below 0, since clamp needs its bounds in
    // order.
    _currentXP = std::clamp(stored, 0, std::max(0, _maxXP));
    if (_currentXP != stored)
        engine::Log::Error("XPProgressView: the stored total experience " + std::to_string(stored) +
                           " is outside 0.." + std::to_string(_maxXP) + "; it is read as " +
                           std::to_string(_currentXP));

    // The rank reached is the last entry whose requirement is met (the first entry when a table
    // does not start at 0); the next is the first one not met, or the last entry.
    _currentRankInfo = table->front();
    // With requirements 0, 100 and 300 and a total of 150, the loop passes the first two entries
    // and stops at the third: current is 100, next is 300, _nextIndex is 2. At 300 it never
    // breaks, and both end on the last entry.
    for (std::size_t i = 0; i < table->size(); ++i) {
        _nextRankInfo = (*table)[i];
        _nextIndex = static_cast<int>(i);
        if (_currentXP < (*table)[i].RequiredXP()) break;
        _currentRankInfo = (*table)[i];
    }
    _alreadyMaxRank = _currentRankInfo.RankValue() == table->back().RankValue();
    // At the top rank the left label steps back by one, so a top rank of 10 reads "9" to "MAX"
    // with a full bar.
    SetLabel(_currentRankText, std::to_string(_alreadyMaxRank ? _currentRankInfo.RankValue() - 1
                                                              : _currentRankInfo.RankValue()));
    SetLabel(_nextRankText, NextLabel(_nextRankInfo));
    if (engine::Image* fill = _progressFillImage.Get())
        fill->SetFillAmount(_alreadyMaxRank ? 1.0f : Progress(_currentXP));
}

std::string XPProgressView::NextLabel(const RankInfo& next) const {
    return next.RequiredXP() == _maxXP ? std::string("MAX") : std::to_string(next.RankValue());
}

float XPProgressView::Progress(long long total) const {
    const long long from = _currentRankInfo.RequiredXP();
    const long long span = static_cast<long long>(_nextRankInfo.RequiredXP()) - from;
    // Current and next are the same entry at the top rank; the bar counts as full there, and the
    // division by zero is avoided.
    if (span <= 0) return 1.0f;
    // From 100 to 300, a total of 150 gives 50/200 = 0.25, and 350 is held at 1.
    return std::clamp(static_cast<float>(static_cast<double>(total - from) / static_cast<double>(span)), 0.0f,
                      1.0f);
}

void XPProgressView::SetAdditionalXPValue(int value) {
    // Replaces the earlier value instead of adding to it.
    _additionalXP = value;
    SetLabel(_additionalXPText, "+" + std::to_string(value));
}

engine::Routine XPProgressView::CalculateXP(std::function<void()> onComplete) {
    if (!_hasTable || _alreadyMaxRank) {
        if (onComplete) onComplete();
        co_return;
    }
    // Widened before adding, so a large gain cannot overflow an int before the clamp.
    const long long sum = static_cast<long long>(_currentXP) + _additionalXP;
    _calculatedXP = static_cast<int>(std::clamp<long long>(sum, 0, _maxXP));
    // Stored before the animation is awaited, so the gain is kept even if the view goes away while
    // the bar is moving.
    Data::SetTotalXP(_calculatedXP);
    _didRankUp = _calculatedXP >= _nextRankInfo.RequiredXP();
    co_await SetBarValue(Progress(_calculatedXP));
    if (onComplete) onComplete();
}

engine::Routine XPProgressView::SetBarValue(float value) {
    const bool atCap = _calculatedXP == _maxXP;
    // The counter runs beside the bar for the same time and is not awaited. It starts from
    // _additionalXP, which itself stays unchanged.
    if (engine::Text* counter = _additionalXPText.Get())
        engine::Tweens::To(
            *counter, [this] { return _additionalXP; },
            [counter](int v) { counter->SetText("+" + std::to_string(v)); }, 0, BAR_SECONDS)
            .SetLink(*this);
    engine::Image* fill = _progressFillImage.Get();
    // Without a bar image the routine ends here while the counter still runs, so CalculateXP goes
    // on to its callback at once.
    if (!fill) co_return;
    engine::Tween bar = engine::UiTweens::FillAmount(*fill, value, BAR_SECONDS)
                            .SetEase(engine::Ease::OutCubic)
                            .SetLink(*this)
                            .OnUpdate([this, fill, atCap] {
                                // The flag lets only the first full update count, so the labels
                                // and the effect cannot be triggered again on a later one.
                                if (_rankedUp || fill->FillAmount() < 1.0f) return;
                                _rankedUp = true;
                                OnRankUp();
                                // Below the cap the bar empties for the new rank; at the cap it
                                // stays full beside "MAX".
                                if (!atCap) fill->SetFillAmount(0.0f);
                            });
    co_await bar;
}

void XPProgressView::OnRankUp() {
    if (_calculatedXP != _maxXP) {
        // One rank on: what was next is reached, and the entry after it is the new next.
        const std::vector<RankInfo>* table = Table();
        SetLabel(_currentRankText, std::to_string(_nextRankInfo.RankValue()));
        // With requirements 0, 100 and 300, going from 50 to 150 has _nextIndex 1: the left label
        // takes entry 1's rank, and the right one takes entry 2, which reads "MAX".
        const int after = _nextIndex + 1;
        if (table && after < static_cast<int>(table->size()))
            SetLabel(_nextRankText, NextLabel((*table)[static_cast<std::size_t>(after)]));
        else
            SetLabel(_nextRankText, std::to_string(_nextRankInfo.RankValue() + 1));
    }
    if (UiParticleBurst* effect = _rankUpEffect.Get()) effect->Play();
}

void XPProgressView::RegisterType(engine::TypeRegistry& registry) {
    registry.AddComponent<XPProgressView>("XPProgressView")
        .Field("_currentRankText", &XPProgressView::_currentRankText)
        .Field("_nextRankText", &XPProgressView::_nextRankText)
        .Field("_progressFillImage", &XPProgressView::_progressFillImage)
        .Field("_additionalXPText", &XPProgressView::_additionalXPText)
        .Field("_rankUpEffect", &XPProgressView::_rankUpEffect);
}

CATCHBACK_REGISTER_TYPE(XPProgressView);

}  // namespace game
