/*
 * Turns the last run's reward into counted lines, claim buttons and a payout. ShowStats takes the
 * reward and starts CountAndOffer, which ends in Offer; a tap goes through Skip to the same Offer.
 * One routine handle, sequence, holds whichever of these is running, so StopSequence can end it at
 * any point. Claiming goes through LockButtons first and then a Collect method, which relies on
 * the reward, the gold flag and the button state that the sequence left behind.
 */
#include "game/screens/results/final_run_stats.h"

#include <fmt/format.h>

#include "core/core.h"
#include "engine/animation/animation_player.h"
#include "engine/async/waits.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/math/scalar.h"
#include "game/ads/ads_manager.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/level_data.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/unclaimed_reward.h"
#include "game/screens/widgets/counter_effect.h"
#include "game/screens/widgets/save_notice.h"
#include "game/screens/widgets/ui_effect_manager.h"
#include "game/vehicles/car/input_manager.h"
#include "store/store.h"

using engine::Seconds;
using Managers::AdsManager;
using Managers::LevelManager;

namespace {

// The button's label, the offer kept for the next start and the payout use this one factor, so the
// gold promised is the gold paid.
constexpr float VideoFactor = 2;

}  // namespace

void FinalRunStats::Describe(engine::Type<FinalRunStats>& type) {
    type.Field("delayToShowStats", &FinalRunStats::delayToShowStats);
    type.Field("timeToStartNextCounter", &FinalRunStats::timeToStartNextCounter);
    type.Field("delayToShowVideoButton", &FinalRunStats::delayToShowVideoButton);
    type.Field("delayToShowBlueSmallButton", &FinalRunStats::delayToShowBlueSmallButton);
    type.Field("delayToUpdateBank", &FinalRunStats::delayToUpdateBank);
    type.Field("counterDist", &FinalRunStats::counterDist).Attribute(engine::Required{});
    type.Field("counterRecord", &FinalRunStats::counterRecord).Attribute(engine::Required{});
    type.Field("counterFuel", &FinalRunStats::counterFuel).Attribute(engine::Required{});
    type.Field("counterCollected", &FinalRunStats::counterCollected).Attribute(engine::Required{});
    type.Field("counterGoldMul", &FinalRunStats::counterGoldMul).Attribute(engine::Required{});
    type.Field("distanceUnit", &FinalRunStats::distanceUnit).Attribute(engine::Required{});
    type.Field("animRecord", &FinalRunStats::animRecord).Attribute(engine::Required{});
    type.Field("bank", &FinalRunStats::bank);
    type.Field("videoButton", &FinalRunStats::videoButton);
    type.Field("claimButtonSmall", &FinalRunStats::claimButtonSmall);
    type.Field("claimButtonBig", &FinalRunStats::claimButtonBig);
    type.Field("claimVideo", &FinalRunStats::claimVideo).Attribute(engine::Required{});
    type.Field("claimSmall", &FinalRunStats::claimSmall).Attribute(engine::Required{});
    type.Field("claimBig", &FinalRunStats::claimBig).Attribute(engine::Required{});
    type.Field("videoButtonEffectPoint", &FinalRunStats::videoButtonEffectPoint);
    type.Field("claimButtonSmallEffectPoint", &FinalRunStats::claimButtonSmallEffectPoint);
    type.Field("claimButtonBigEffectPoint", &FinalRunStats::claimButtonBigEffectPoint);
    type.Field("animVideoButton", &FinalRunStats::animVideoButton);
    type.Field("goldNotKept", &FinalRunStats::goldNotKept);
}

void FinalRunStats::ShowStats() {
    // Ends a sequence that may still run from an earlier call; two at once would fight over the
    // counters and buttons.
    StopSequence();
    reward = RunReward::OfLastRun();
    // Both labels are rounded separately: a total of 12.4 shows as 12, and its double, 24.8, as
    // 25.
    const std::string gold = fmt::format("{:.0f}", reward.Total());
    claimBig->SetText(gold);
    claimSmall->SetText(gold);
    claimVideo->SetText(fmt::format("{:.0f}", reward.Total() * VideoFactor));
    // Shows the multiplier as a percentage on top: 1.25 gives 25, and 1 gives 0.
    counterGoldMul->SetValueInstant((reward.goldMult - 1) * 100);
    // Asked once per showing. The video offer, OfferDoubled and Pay go by this answer, so they
    // cannot disagree halfway through a claim.
    isGoldKept = CanKeepGold();
    goldNotKept->SetActive(!isGoldKept);
    // Put on offer before the counting starts, so a game that ends on this screen still owes the
    // player the plain reward.
    if (isGoldKept) UnclaimedReward::Offer(reward.Total());
    // LockButtons left them off if the screen was claimed before.
    SetEnableStateButtons(true);
    sequence = Start(CountAndOffer());
}

// With the default delays and no new record, the buttons come after 0.7 + 5 × 1 = 5.7 game
// seconds. A record adds the duration of its counter.
engine::Routine FinalRunStats::CountAndOffer() {
    co_await Seconds(delayToShowStats);
    // Taps count from here on; one during the first delay does not skip anything.
    InputManager::Instance->OnTouchBegan.Add(this, &FinalRunStats::Skip);

    counterDist->SetValue(static_cast<float>(LevelManager::Instance->DrivenDist()));
    distanceUnit->SetActive(true);
    co_await Seconds(timeToStartNextCounter);

    if (LevelManager::Instance->CheckIf_WasNewRecord()) {
        counterRecord->SetValue(reward.recordGold);
        co_await Seconds(counterRecord->GetDuration());
        animRecord->SetActive(true);
        PlayRecordUISound();
    } else {
        counterRecord->SetValueInstant(0);
    }
    co_await Seconds(timeToStartNextCounter);

    counterFuel->SetValue(reward.fuelGold);
    co_await Seconds(timeToStartNextCounter);
    counterCollected->SetValue(reward.collectedGold);
    co_await Seconds(timeToStartNextCounter);

    co_await Seconds(delayToShowVideoButton);
    // From here a tap is meant for a button. Left subscribed, it would call Skip and start the
    // head start over.
    InputManager::Instance->OnTouchBegan.RemoveAll(this);
    co_await Offer(Seconds(delayToShowBlueSmallButton));
}

// StopSequence also drops the tap subscription, so a second tap does not come back here. The final
// values are then written straight into the counters.
void FinalRunStats::Skip() {
    StopSequence();
    counterDist->SetValueInstant(static_cast<float>(LevelManager::Instance->DrivenDist()));
    distanceUnit->SetActive(true);
    counterRecord->SetValueInstant(reward.recordGold);
    counterFuel->SetValueInstant(reward.fuelGold);
    counterCollected->SetValueInstant(reward.collectedGold);
    sequence = Start(Offer(engine::RealSeconds(delayToShowBlueSmallButton)));
}

// A template because CountAndOffer passes game seconds and Skip real ones. With a video ready, its
// button stands alone for the head start; without one, the big claim button shows at once. The
// loop has no end of its own and runs until StopSequence.
template <class Wait>
engine::Routine FinalRunStats::Offer(Wait headStart) {
    if (IsVideoOffered()) {
        videoButton->Owner().SetActive(true);
        co_await headStart;
    }
    while (true) {
        // Asked afresh on each pass: a video that became ready swaps the big button for the pair,
        // and one that is gone brings the big button back.
        ShowButtons(IsVideoOffered());
        co_await Seconds(GameManager::Instance->Config()->TimeToReCheckVideo());
    }
}

bool FinalRunStats::IsVideoOffered() const {
    // No one is to watch a video for gold that is not kept.
    return isGoldKept && AdsManager::IsVideoPlacementReady(VideoPlacement);
}

// Shows either the pair or the big button, never both. Collect_Normal depends on this to tell
// which button was pressed.
void FinalRunStats::ShowButtons(bool isVideoReady) {
    videoButton->Owner().SetActive(isVideoReady);
    claimButtonSmall->Owner().SetActive(isVideoReady);
    claimButtonBig->Owner().SetActive(!isVideoReady);
}

void FinalRunStats::LockButtons() {
    // Has to stop the loop in Offer, which could otherwise swap the buttons during an ad and send
    // the coins off from the wrong one.
    StopSequence();
    SetEnableStateButtons(false);
}

void FinalRunStats::SetEnableStateButtons(bool state) {
    for (const auto& button : {videoButton, claimButtonSmall, claimButtonBig}) button->SetInteractable(state);
    if (state) {
        animVideoButton->Play();
    } else {
        animVideoButton->Stop();
    }
}

engine::Task<> FinalRunStats::Collect_Normal() {
    const bool isSmall = claimButtonSmall->Owner().IsActive();
    return Pay(reward.Total(), isSmall ? claimButtonSmallEffectPoint : claimButtonBigEffectPoint);
}

engine::Task<> FinalRunStats::Collect_Video() {
    // EndWindow may have done this already when the video succeeded. Repeated here, it has the
    // doubled amount on offer before Pay in either case.
    OfferDoubled();
    // The plain claim does not count as taking the level's reward.
    if (const auto levelData = Levels::LevelsHelper::Instance().GetLevelData()) levelData->MarkRewardTaken();
    return Pay(reward.Total() * VideoFactor, videoButtonEffectPoint);
}

void FinalRunStats::OfferDoubled() const {
    if (isGoldKept) UnclaimedReward::Offer(reward.Total() * VideoFactor);
}

engine::Task<> FinalRunStats::Pay(float gold, engine::Ref<engine::Object> effectPoint) {
    // A damaged save takes no gold: none flies to the balance, which would not keep it.
    if (!isGoldKept) co_return;
    engine::Sounds::Play(GameManager::Instance->SoundBank()->ButtonClick_GetCash());
    // The coins are decoration: without an effect manager the gold is still paid below.
    if (const auto effects = UIEffectManager::Instance) {
        effects->AddCurrencyEffect(effectPoint->Position(), bank->Position(), RunReward::GetAmountOfEffect(gold));
    }
    // Real time, so the payout comes on schedule even if the game's time is slowed or stopped.
    co_await engine::RealSeconds(delayToUpdateBank);
    UnclaimedReward::Pay(gold);
}

void FinalRunStats::PlayRecordUISound() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->NewRecordUI());
}

void FinalRunStats::StopSequence() {
    sequence.Stop();
    // The subscription goes together with the routine, or a later tap would start a new offer
    // through Skip. The input manager may be gone by the time OnDisable calls this.
    if (InputManager::Instance) InputManager::Instance->OnTouchBegan.RemoveAll(this);
}

// Runs on enabling, so nothing from an earlier showing is visible until ShowStats, and no button
// can be pressed before Offer shows it.
void FinalRunStats::Clear() {
    StopSequence();
    animRecord->SetActive(false);
    distanceUnit->SetActive(false);
    goldNotKept->SetActive(false);
    for (const auto& counter : {counterDist, counterRecord, counterFuel, counterCollected, counterGoldMul}) {
        counter->Reset();
    }
    for (const auto& button : {videoButton, claimButtonSmall, claimButtonBig}) button->Owner().SetActive(false);
}
