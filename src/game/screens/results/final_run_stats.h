#pragma once

#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "game/flow/progress/run_reward.h"

namespace engine {
class AnimationPlayer;
class Button;
class Text;
}  // namespace engine

class CounterEffect;

/// The end screen's statistics: counts the run up line by line, offers the claim buttons, and pays. A tap anywhere
/// skips the counting.
class FinalRunStats final : public engine::Component {
public:
    static void Describe(engine::Type<FinalRunStats>& type);

    /// The placement of the video that doubles the reward.
    static constexpr const char* VideoPlacement = "RV_DOUBLE_REWARDS";

    void ShowStats();
    /// Switches the claim buttons off, and keeps them as they stand.
    void LockButtons();
    /// Both send the coins flying and pay a moment later; while the save is damaged, neither pays.
    engine::Task<> Collect_Normal();
    engine::Task<> Collect_Video();
    /// Makes the doubled reward the one that a game which ends before the payout pays at its next start.
    void OfferDoubled() const;

private:
    void OnEnable() override { Clear(); }
    void OnDisable() override { StopSequence(); }

    engine::Routine CountAndOffer();
    void Skip();
    /// Shows the buttons, the one for a video ahead of the other, and keeps them true to whether a video is ready.
    template <class Wait>
    engine::Routine Offer(Wait headStart);
    bool IsVideoOffered() const;
    void ShowButtons(bool isVideoReady);
    void SetEnableStateButtons(bool state);
    engine::Task<> Pay(float gold, engine::Ref<engine::Object> effectPoint);
    static void PlayRecordUISound();
    void StopSequence();
    void Clear();

    /// Game seconds, but after a skip the last one is real seconds.
    float delayToShowStats = 0.7f;
    float timeToStartNextCounter = 1;
    float delayToShowVideoButton = 1;
    float delayToShowBlueSmallButton = 2;
    /// Real seconds from the first coin's start to the payout.
    float delayToUpdateBank = 0.5f;

    engine::Ref<CounterEffect> counterDist;
    engine::Ref<CounterEffect> counterRecord;
    engine::Ref<CounterEffect> counterFuel;
    engine::Ref<CounterEffect> counterCollected;
    engine::Ref<CounterEffect> counterGoldMul;
    engine::Ref<engine::Object> distanceUnit;
    engine::Ref<engine::Object> animRecord;
    /// Where the coins fly to.
    engine::Ref<engine::Object> bank;

    /// The small claim button goes with the video button; the big one stands alone.
    engine::Ref<engine::Button> videoButton;
    engine::Ref<engine::Button> claimButtonSmall;
    engine::Ref<engine::Button> claimButtonBig;
    engine::Ref<engine::Text> claimVideo;
    engine::Ref<engine::Text> claimSmall;
    engine::Ref<engine::Text> claimBig;
    engine::Ref<engine::Object> videoButtonEffectPoint;
    engine::Ref<engine::Object> claimButtonSmallEffectPoint;
    engine::Ref<engine::Object> claimButtonBigEffectPoint;
    engine::Ref<engine::AnimationPlayer> animVideoButton;
    /// Says so while the save is damaged.
    engine::Ref<engine::Object> goldNotKept;

    RunReward reward;
    bool isGoldKept = true;
    engine::RoutineHandle sequence;
};
