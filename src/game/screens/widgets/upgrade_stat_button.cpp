/*
 * Runs an upgrade button that moves between three states: payable with gold, free for a video, and
 * disabled. The state is worked out afresh from the attribute and the video's readiness at each
 * refresh, which comes from the main screen, from a periodic check or from the end of a press. A
 * press freezes that refresh, optionally shows a video, raises the level, waits for the animation
 * and then refreshes again. One static reference, shared by all the buttons, keeps a second video
 * from starting while one is open. Binding needs the first data update, which also subscribes the
 * handlers.
 */
#include "game/screens/widgets/upgrade_stat_button.h"

#include <fmt/format.h>

#include "data/data.h"
#include "engine/animation/animation_player.h"
#include "engine/async/waits.h"
#include "engine/canvas/controls/control.h"
#include "engine/canvas/text/text.h"
#include "engine/canvas/view_configuration.h"
#include "engine/content/content_node.h"
#include "engine/math/scalar.h"
#include "game/ads/ads_manager.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/helpers/task_utils.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/conditions.h"
#include "game/screens/windows/general_window.h"
#include "game/vehicles/car/vehicle.h"
#include "store/saturating.h"
#include "ui/windows/ui_service.h"

using Levels::UI::GeneralWindow;
using Managers::AdsManager;
using Managers::LevelManager;

namespace {

constexpr float CheckInterval = 1;

const engine::SoundId& UpgradeSound(AttributeType type) {
    const SoundBankSO& bank = *GameManager::Instance->SoundBank();
    switch (type) {
        case AttributeType::Fuel: return bank.ButtonClick_BuyUpgrade_Fuel();
        case AttributeType::Health: return bank.ButtonClick_BuyUpgrade();
        case AttributeType::GoldMult: return bank.ButtonClick_BuyUpgrade_Coins();
    }
    throw std::out_of_range("attributeType");
}

// Tells whether more of this attribute might have prolonged the run: fuel answers to an empty
// tank, health to a wreck. The gold multiplier gets false for every reason, so it is never advised
// on these grounds.
bool EndedForWantOf(AttributeType type, EndReason reason) {
    if (type == AttributeType::Fuel) return reason == EndReason::NoFuel;
    return type == AttributeType::Health && IsWreck(reason);
}

// Does nothing when there is no main screen. The operations reach every button in that screen's
// list, which can include the caller, so the caller must have its own flags set before the call.
void TellMainScreen(void (GeneralWindow::*operation)()) {
    if (const auto screen = Core::UI()->GetWindow<GeneralWindow>()) (screen.Get()->*operation)();
}

}  // namespace

void UpgradeStatButton::Describe(engine::Type<UpgradeStatButton>& type) {
    type.Field("attributeType", &UpgradeStatButton::attributeType);
    type.Field("priceLabel", &UpgradeStatButton::priceLabel);
    type.Field("levelLabel", &UpgradeStatButton::levelLabel).Attribute(engine::Required{});
    type.Field("valueLabel", &UpgradeStatButton::valueLabel);
    type.Field("button", &UpgradeStatButton::button);
    type.Field("videoIcon", &UpgradeStatButton::videoIcon);
    type.Field("cashIcon", &UpgradeStatButton::cashIcon).Attribute(engine::Required{});
    type.Field("anim", &UpgradeStatButton::anim);
    type.Field("celebration", &UpgradeStatButton::celebration);
    type.Field("colorElements", &UpgradeStatButton::colorElements);
    type.Field("buyUpgradePlacement", &UpgradeStatButton::buyUpgradePlacement);
    type.Field("pushDownAnim", &UpgradeStatButton::pushDownAnim);
    type.Field("pushUpAnim", &UpgradeStatButton::pushUpAnim);
    type.Field("upgradeTipAnim", &UpgradeStatButton::upgradeTipAnim);
}

void UpgradeStatButton::UpdateData() {
    // The handlers are added once only; a second subscription would run the press handler twice
    // for one click.
    if (!inited) Init();
    Bind();
    // The advice comes before the state, because a button that then rises plays its own clip over
    // the tip, and the rise starts the tip again at its end if the advice is still wanted.
    UpdateBuyAdvice();
    UpdateButtonState();
}

bool UpgradeStatButton::UpdateButtonState() {
    if (!EnsureBound()) return false;
    // A press shows its own course, and looks again at its end.
    if (duringPress) return currButtonState != ButtonState::Disabled;
    const ButtonState shown = currButtonState;
    // Gold comes first: the video is considered only when the upgrade cannot be bought.
    currButtonState = attribute->IsUpgradeBuyAvailable() ? ButtonState::Normal
                      : CanBeFree()                      ? ButtonState::NormalForVideo
                                                         : ButtonState::Disabled;
    const bool isUsable = currButtonState != ButtonState::Disabled;
    const bool isVideo = currButtonState == ButtonState::NormalForVideo;
    // The state starts as Normal before anything has been drawn, so without the last condition a
    // button whose first state is a video offer would be held grey as if it had replaced a price.
    if (isVideo && shown == ButtonState::Normal && hasShownState) RevealVideoOffer();
    hasShownState = true;
    // A video offer waits, and looks it, while another button's video is open, since the two would share one reward,
    // and for a moment after it has taken the place of a price, since a tap meant for the price would start a video.
    const bool isWaiting =
        isVideo && ((awaitingVideo && awaitingVideo != this) || isRevealPending || engine::Time::RealNow() < videoFrom);
    for (const auto& element : colorElements) element->ChangeColorTo(isUsable && !isWaiting ? 1 : 2);
    button->SetInteractable(isUsable && !isWaiting);
    UpdateTexts();
    // A waiting video offer still counts as usable here: it is grey and takes no taps, but it
    // stands up and the answer is true.
    if (isUsable) {
        PushUpAnim();
    } else {
        PushDownAnim();
    }
    return isUsable;
}

void UpgradeStatButton::StartChecking() {
    // Stopping first keeps a repeated call from leaving two loops running. An inactive button
    // starts none, and begins again when it is enabled.
    StopChecking();
    if (Owner().IsActiveInHierarchy()) availabilityCheck = Start(CheckAvailability());
}

void UpgradeStatButton::StopChecking() {
    availabilityCheck.Stop();
}

void UpgradeStatButton::OnUpgradePressed() {
    if (duringPress || !EnsureBound()) return;
    // Payment is tried before the video whatever the button shows, so if gold has come in since
    // the last refresh, the level is bought without a video. If neither way is open, what is shown
    // is out of date and all the buttons are refreshed.
    if (attribute->PayForUpgrade()) {
        TaskUpgradeAttribute(false);
    } else if (currButtonState == ButtonState::NormalForVideo && CanBeFree() && !awaitingVideo) {
        TaskUpgradeAttribute(true);
    } else {
        TellMainScreen(&GeneralWindow::UpdateVisualsAllButtons);
    }
}

int UpgradeStatButton::GetLevelOfAttribute() {
    return EnsureBound() ? attribute->GetCurrLevel() : 0;
}

void UpgradeStatButton::OnEnable() {
    StartChecking();
    if (isRevealPending) StartReveal();
}

void UpgradeStatButton::OnDisable() {
    StopChecking();
    // Keeps a rise that ends later from starting the tip again on a button that has been disabled.
    adviceShouldBeRunning = false;
}

void UpgradeStatButton::Init() {
    button->Clicked.Add(this, &UpgradeStatButton::OnUpgradePressed);
    GameManager::LevelStarted.Add(this, &UpgradeStatButton::ResetValues);
    inited = true;
}

bool UpgradeStatButton::EnsureBound() {
    if (inited && !attribute) Bind();
    return static_cast<bool>(attribute);
}

void UpgradeStatButton::Bind() {
    const GameManager& game = *GameManager::Instance;
    // The gold multiplier belongs to the game and needs no car. The others come from the player's
    // car, and with no car the attribute is left as it was.
    if (attributeType == AttributeType::GoldMult) {
        attribute = game.GeneralAttributes()->GetAttribute(attributeType);
        attribute->Init();
    } else if (LevelManager::Instance && LevelManager::Instance->GetPlayer()) {
        attribute = LevelManager::Instance->GetPlayer()->AttHolder()->GetAttribute(attributeType);
        attribute->Init(game.References()->PlayerCar());
    }
}

bool UpgradeStatButton::CheckIf_UpgradeIsAvailable() const {
    return attribute->IsUpgradeBuyAvailable() || CanBeFree();
}

bool UpgradeStatButton::CanBeFree() const {
    return !attribute->IsUpgradeBuyAvailable() && !attribute->IsMaxLvl() && IsVideoAvailable();
}

bool UpgradeStatButton::IsVideoAvailable() const {
    // The flag is set after a video and cleared when a level starts, which limits the offer to one
    // video between runs.
    return !videoWasWatched && AdsManager::IsVideoPlacementReady(buyUpgradePlacement);
}

void UpgradeStatButton::RevealVideoOffer() {
    // A purchase in the garage changes the offers of the hidden main screen; they come up when it does.
    isRevealPending = true;
    if (Owner().IsActiveInHierarchy()) StartReveal();
}

void UpgradeStatButton::StartReveal() {
    // Only one reveal may run, or an older one could end the wait of a newer one early.
    revealing.Stop();
    revealing = Start(OfferVideoOnceSeen());
}

engine::Routine UpgradeStatButton::OfferVideoOnceSeen() {
    const std::function<bool()> isOnScreen = [] {
        const auto screen = Core::UI()->GetWindow<GeneralWindow>();
        return !screen || screen->IsVisible();
    };
    // The offer stays pending, and so grey, until the main screen is visible; a missing screen
    // counts as visible. Only then does the grey time begin, in real seconds, and the last refresh
    // lights the button.
    co_await TaskUtils::WaitUntil(isOnScreen);
    isRevealPending = false;
    videoFrom = engine::Time::RealNow() + engine::ViewConfiguration::ChangedMeaningSeconds;
    co_await engine::RealSeconds(engine::ViewConfiguration::ChangedMeaningSeconds);
    UpdateButtonState();
}

engine::Routine UpgradeStatButton::CheckAvailability() {
    while (true) {
        co_await engine::Seconds(CheckInterval);
        if (!duringPress) UpdateButtonState();
    }
}

engine::Task<> UpgradeStatButton::TaskUpgradeAttribute(bool showVideo) {
    button->SetInteractable(false);
    // From here a refresh leaves this button alone, including those that the calls to the main
    // screen below bring back to it.
    duringPress = true;
    engine::Sounds::Play(UpgradeSound(attributeType));
    // The tip loops, so it has to stop before the wait for the animation's end further down, which
    // would otherwise never finish.
    AdviceAnim(false);
    TellMainScreen(&GeneralWindow::StopCheckingAllButtons);
    PushDownAnim();

    if (showVideo) {
        // Set before the refresh, so that the other buttons grey their video offers at once; it is
        // cleared before the next refresh, so that they can light again.
        awaitingVideo = this;
        TellMainScreen(&GeneralWindow::UpdateVisualsAllButtons);
        const engine::Task<> video = AdsManager::Instance->Task_ShowRewardedVideo("UPGRADE_STAT");
        co_await video;
        awaitingVideo = nullptr;
        // The offer is spent even if the video gave no reward.
        videoWasWatched = true;
        TellMainScreen(&GeneralWindow::UpdateVisualsAllButtons);
    }
    // The car may have gone while the video was open, so the attribute is checked again before it
    // is raised.
    if ((!showVideo || AdsManager::Instance->rewardGranted) && EnsureBound()) ApplyUpgrade(showVideo);

    const std::function<bool()> isAnimating = [this] { return anim->IsPlaying(); };
    co_await TaskUtils::WaitUntilFalse(isAnimating);
    // Must be cleared before the refresh, which would otherwise return early and leave the button
    // down and disabled.
    duringPress = false;
    UpdateButtonState();
    TellMainScreen(&GeneralWindow::StartCheckingAllButtons);
    TellMainScreen(&GeneralWindow::UpdateVisualsAllButtons);
}

void UpgradeStatButton::ApplyUpgrade(bool isFree) {
    // The level is raised before the event is sent, so the event carries the level that was
    // reached.
    attribute->UpgradeLevel();
    const auto upgradesBought = Core::Data()->GetProperty<int>("UpgradePressed", 0);
    upgradesBought->SetValue(MurelStore::SaturatingAdd(upgradesBought->Value(), 1));
    QNSDKWrapper::SendEventUpgrade(attribute->AttributeName(), attribute->GetCurrLevel(),
                                   isFree ? 0 : attribute->GetCurrentLevelCost(), isFree ? "free" : "cash");
    if (celebration) celebration->Play();
}

void UpgradeStatButton::UpdateTexts() {
    const bool isFree = currButtonState == ButtonState::NormalForVideo;
    priceLabel->SetText(attribute->IsMaxLvl() ? "Max" : isFree ? "Free" : fmt::to_string(attribute->GetUpgradeCost()));
    videoIcon->SetActive(isFree);
    cashIcon->SetActive(!isFree);
    levelLabel->SetText(fmt::to_string(attribute->GetCurrLevel()));
    if (valueLabel && attributeType == AttributeType::GoldMult) {
        // The value is a multiplier: 1.25 gives 0.25 times 100 and shows +25%. Rounding absorbs
        // small floating-point errors.
        valueLabel->SetText(fmt::format("+{}%", engine::RoundToInt((attribute->GetCurrMaxValue() - 1) * 100)));
    }
}

void UpgradeStatButton::UpdateBuyAdvice() {
    if (!upgradeTipAnim) return;
    if (!attribute || !EndedForWantOf(attributeType, GameManager::Instance->LastEndReason())) {
        AdviceAnim(false);
    } else if (CheckIf_UpgradeIsAvailable()) {
        AdviceAnim(true);
    }
}

void UpgradeStatButton::AdviceAnim(bool state) {
    adviceShouldBeRunning = state;
    if (state) {
        anim->PlayClip(upgradeTipAnim);
    } else {
        anim->Stop();
        // A clip stopped halfway can leave the button scaled, so its size is put back to 1.
        button->Owner().SetLocalScale(engine::Vec3(1));
    }
}

engine::Task<> UpgradeStatButton::PushUpAnim() {
    // Starting a clip only on a change of position keeps the refresh, repeated each second, from
    // restarting it. The first position is Down, so a button that is usable at first plays its
    // rise.
    if (buttonPressState == ButtonPressState::Up) co_return;
    buttonPressState = ButtonPressState::Up;
    anim->PlayClip(pushUpAnim);
    const std::function<bool()> isRising = [this] { return anim->IsPlaying() && anim->Clip() == pushUpAnim; };
    co_await TaskUtils::WaitUntilFalse(isRising);
    // The advice loops, so it must not start again under a press, which waits for the animation's end.
    if (adviceShouldBeRunning && buttonPressState == ButtonPressState::Up) AdviceAnim(true);
}

void UpgradeStatButton::PushDownAnim() {
    if (buttonPressState == ButtonPressState::Down) return;
    buttonPressState = ButtonPressState::Down;
    anim->PlayClip(pushDownAnim);
}
