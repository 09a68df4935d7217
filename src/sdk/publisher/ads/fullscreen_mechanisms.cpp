/*
 * Decides for each full-screen show whether mediation or cross-promotion serves it, and turns the
 * outcomes of both into one set of events per format. Show weighs the count of mediation shows
 * against the remote interval, while HoldCrossPromo keeps at most one cross-promotion ad and
 * listens to it. The end of such an ad passes through FinishCrossPromo to the handler of the
 * format. The handlers destroy the spent ad before they raise the outcome, so a listener may ask
 * for the next show at once.
 */
#include "sdk/publisher/ads/fullscreen_mechanisms.h"

#include "core/core.h"
#include "sdk/crosspromo/ad_source.h"
#include "sdk/publisher/ads/banner_mechanism.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/services/remote/remote_config_service.h"

namespace Tarvex::Quenly {

using Halvenir::CrossPromo::AdUnit;
using Halvenir::CrossPromo::IAdSource;
using Halvenir::CrossPromo::IRewardedAd;
using Halvenir::Firebase::IFirebaseRemoteConfigService;

void FullscreenMechanism::Initialize() {
    const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
    // The values may have loaded before this object existed, and then no event would announce
    // them.
    if (remote && remote->IsRemoteConfigLoaded()) GetConfiguration();
    IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Add(this, &FullscreenMechanism::GetConfiguration);
    Core::WillDeinitialize.Add(this, &FullscreenMechanism::DestroyCrossPromo);
}

void FullscreenMechanism::GetConfiguration() {
    // The flag is only ever raised, so a later load without "TRUE" does not take it back. An
    // interval that is absent or yields no value likewise leaves the last one in force.
    if (QNSDK::GetParameter(format.possibleFirstKey) == "TRUE") firstNonCPFired = true;
    const std::string interval = QNSDK::GetParameter(format.intervalKey);
    if (interval.empty()) return;
    crossPromoInterval = ShareRange.Read<int>(format.intervalKey, interval).value_or(crossPromoInterval);
    if (crossPromoInterval > 0 && firstNonCPFired) HoldCrossPromo();
}

void FullscreenMechanism::SetAdsProvider(engine::Ref<IAdsProvider> provider) {
    if (adsProvider) return;
    adsProvider = provider;
    Subscribe(*provider);
}

bool FullscreenMechanism::IsReady(const std::string& placement, bool mayLoadCrossPromo) {
    if (IsMediationReady(placement)) return true;
    // Cross-promotion counts only after the first mediation show or when the parameter allows it
    // from the start. Without mayLoadCrossPromo the answer rests on the ad already held, and no
    // request goes out.
    return firstNonCPFired && (mayLoadCrossPromo ? HoldCrossPromo() : crossPromoAd != nullptr);
}

void FullscreenMechanism::Show(const std::string& placement) {
    lastPlacement = placement;
    // With an interval of 3, two mediation shows bring the counter to 2, and the third show finds
    // 2 + 1 >= 3. HoldCrossPromo stands last because it may request an ad. If none can be had,
    // mediation steps in and the turn stays due.
    const bool isCrossPromoTurn =
        crossPromoInterval > 0 && normalAdsCounter + 1 >= crossPromoInterval && HoldCrossPromo();
    if (!isCrossPromoTurn && IsMediationReady(placement)) {
        firstNonCPFired = true;
        ++normalAdsCounter;
        ShowMediation(placement);
    } else if (crossPromoInterval >= 0 && HoldCrossPromo()) {
        normalAdsCounter = 0;
        // The ad may end inside this call.
        std::shared_ptr(crossPromoAd)->Show();
    } else {
        Start(ReportNothingToShow());
    }
}

engine::Routine FullscreenMechanism::ReportNothingToShow() {
    // Show returns to its caller before the failure is raised.
    co_await engine::EndOfFrame();
    OnNothingToShow();
}

bool FullscreenMechanism::HoldCrossPromo() {
    if (crossPromoAd) return true;
    const auto source = crossPromoInterval < 0 ? nullptr : Core::GetService<IAdSource>();
    const std::shared_ptr<IAd> ad = source ? source->GetAd(format.unit) : nullptr;
    // An ad that the format refuses is neither stored nor listened to.
    if (!ad || !Accepts(*ad)) return false;

    crossPromoAd = ad;
    ad->Shown.Add(this, &FullscreenMechanism::OnCrossPromoShown);
    ad->Clicked.Add(this, &FullscreenMechanism::OnCrossPromoClicked);
    ad->Hidden.Add(this, [this] { Start(FinishCrossPromo(crossPromoAd, false)); });
    ad->ShowFailed.Add(this, [this] { Start(FinishCrossPromo(crossPromoAd, true)); });
    return true;
}

// The ad is taken as a shared pointer by value, so it outlives the wait even if DestroyCrossPromo
// clears the member meanwhile. Destroying it is left to the handlers, because the rewarded one
// must first ask it about the reward.
engine::Routine FullscreenMechanism::FinishCrossPromo(std::shared_ptr<IAd> ad, bool hasFailed) {
    // Only the first outcome counts, so that nothing is paid twice.
    ad->Hidden.RemoveAll(this);
    ad->ShowFailed.RemoveAll(this);
    co_await engine::EndOfFrame();
    if (hasFailed) {
        OnCrossPromoFailed();
    } else {
        OnCrossPromoHidden(*ad);
    }
}

void FullscreenMechanism::DestroyCrossPromo() {
    // Emptying the member first makes a repeated call harmless, even one from within Destroy. The
    // handlers come off before Destroy, so that nothing it raises is taken for an outcome.
    const std::shared_ptr<IAd> ad = std::exchange(crossPromoAd, nullptr);
    if (!ad) return;
    for (engine::Event<>* event : {&ad->Shown, &ad->Clicked, &ad->Hidden, &ad->ShowFailed}) event->RemoveAll(this);
    ad->Destroy();
}

InterstitialMechanism::InterstitialMechanism()
    : FullscreenMechanism({AdUnit::Interstitial, "CpInterstitialPossibleFirst", "OvraInterstitialInterval"}) {}

void InterstitialMechanism::StartCachingInterstitial() {
    if (adsProvider) adsProvider->StartCachingInterstitial();
}

void InterstitialMechanism::Subscribe(IAdsProvider& provider) {
    provider.EndOfAdEvent.Add(this, &InterstitialMechanism::OnClosed);
    provider.InterstitialClickedEvent.Add(this, [this] { InterstitialClickEvent.Raise(); });
    provider.InterstitialDisplayEvent.Add(
        this, [this](const std::string& placement) { InterstitialDisplayEvent.Raise(placement); });
    provider.AdFailEvent.Add(this, [this] { InterstitialFailEvent.Raise(); });
}

bool InterstitialMechanism::IsMediationReady(const std::string& placement) const {
    return adsProvider && adsProvider->IsInterstitialReady(placement);
}

void InterstitialMechanism::OnCrossPromoShown() {
    // The banner can still be up when IsInterstitialReady said no but Show found a cross-promotion
    // ad all the same. This hide counts as a user action and drops the wish, so showBannerAgain
    // has to remember it for OnClosed.
    if (BannerMechanism::BannerOnScreen()) {
        QNSDK::HideBanner();
        showBannerAgain = true;
    }
    InterstitialDisplayEvent.Raise(lastPlacement);
}

void InterstitialMechanism::OnCrossPromoHidden(const IAd&) {
    DestroyCrossPromo();
    OnClosed();
}

void InterstitialMechanism::OnCrossPromoFailed() {
    DestroyCrossPromo();
    InterstitialFailEvent.Raise();
}

void InterstitialMechanism::OnClosed() {
    // The flag is read and cleared in one step, so a close that hid no banner does not bring one
    // up.
    if (std::exchange(showBannerAgain, false)) QNSDK::ShowBanner();
    InterstitialCloseEvent.Raise();
}

RewardedMechanism::RewardedMechanism()
    : FullscreenMechanism({AdUnit::Rewarded, "CpRewardedPossibleFirst", "OvraRewardedInterval"}) {}

void RewardedMechanism::Subscribe(IAdsProvider& provider) {
    provider.VideoCachedSuccessfulEvent.Add(this, [this] { VideoCachedSuccessfulEvent.Raise(); });
    provider.VideoDisplayEvent.Add(this, [this](const std::string& placement) { VideoDisplayEvent.Raise(placement); });
    provider.VideoSuccessEvent.Add(this, [this] { VideoSuccessEvent.Raise(); });
    provider.VideoFailEvent.Add(this, [this](const std::string& placement) { VideoFailEvent.Raise(placement); });
    provider.VideoCanceledEvent.Add(this, [this] { VideoCanceledEvent.Raise(); });
    provider.VideoClickEvent.Add(this, [this] { VideoClickEvent.Raise(); });
}

bool RewardedMechanism::IsMediationReady(const std::string& placement) const {
    return adsProvider && adsProvider->IsVideoAvailable(placement);
}

bool RewardedMechanism::Accepts(const IAd& ad) const {
    // OnCrossPromoHidden casts to IRewardedAd by reference, which throws for another type, so only
    // such ads may be held.
    return dynamic_cast<const IRewardedAd*>(&ad) != nullptr;
}

void RewardedMechanism::OnCrossPromoHidden(const IAd& ad) {
    // The reward is read while the ad is still whole, before DestroyCrossPromo.
    const bool isEarned = dynamic_cast<const IRewardedAd&>(ad).GrantReward();
    // The spent ad goes first, in case a listener asks for the next show.
    DestroyCrossPromo();
    (isEarned ? VideoSuccessEvent : VideoCanceledEvent).Raise();
    // With the next ad held ahead, IsRewardedReady can find it even when withCP is false.
    HoldCrossPromo();
}

void RewardedMechanism::OnCrossPromoFailed() {
    DestroyCrossPromo();
    VideoFailEvent.Raise(lastPlacement);
    HoldCrossPromo();
}

}  // namespace Tarvex::Quenly
