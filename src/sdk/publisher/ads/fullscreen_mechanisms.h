#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "sdk/crosspromo/ad.h"
#include "sdk/publisher/ads/ads_provider.h"

namespace Tarvex::Quenly {

/// Chooses, for each full-screen show, between mediation and cross-promotion. With an interval N above 0 every Nth show
/// is cross-promotion; with 0 that only stands in when mediation has nothing; below 0 it is never used.
class FullscreenMechanism : public engine::Component {
public:
    /// Follows the remote values from now on.
    void Initialize();
    /// Only the first provider counts.
    void SetAdsProvider(engine::Ref<IAdsProvider> provider);

protected:
    using IAd = Halvenir::CrossPromo::IAd;

    /// What tells the formats apart in cross-promotion and in the parameters.
    struct Format {
        Halvenir::CrossPromo::AdUnit unit;
        const char* possibleFirstKey;
        const char* intervalKey;
    };

    explicit FullscreenMechanism(Format format) : format(format) {}

    bool IsReady(const std::string& placement, bool mayLoadCrossPromo);
    void Show(const std::string& placement);
    /// Whether a cross-promotion ad is held, after asking for one if none is.
    bool HoldCrossPromo();
    void DestroyCrossPromo();

    virtual void Subscribe(IAdsProvider& provider) = 0;
    virtual bool IsMediationReady(const std::string& placement) const = 0;
    virtual void ShowMediation(const std::string& placement) = 0;
    virtual bool Accepts(const IAd&) const { return true; }
    virtual void OnCrossPromoShown() = 0;
    virtual void OnCrossPromoClicked() = 0;
    /// These three come at the end of a frame.
    virtual void OnCrossPromoHidden(const IAd& ad) = 0;
    virtual void OnCrossPromoFailed() = 0;
    virtual void OnNothingToShow() = 0;

    engine::Ref<IAdsProvider> adsProvider;
    std::string lastPlacement;

private:
    void GetConfiguration();
    engine::Routine FinishCrossPromo(std::shared_ptr<IAd> ad, bool hasFailed);
    engine::Routine ReportNothingToShow();

    Format format;
    std::shared_ptr<IAd> crossPromoAd;
    int crossPromoInterval = 0;
    /// Shows from mediation since the last one from cross-promotion.
    int normalAdsCounter = 0;
    /// Whether a cross-promotion ad counts as being ready.
    bool firstNonCPFired = false;
};

/// The policy for interstitials.
class InterstitialMechanism final : public FullscreenMechanism {
public:
    InterstitialMechanism();

    bool IsInterstitialReady(const std::string& placement) { return IsReady(placement, true); }
    void ShowInterstitial(const std::string& placement) { Show(placement); }
    bool IsCpInterstitalReady() { return HoldCrossPromo(); }
    void StartCachingInterstitial();

    engine::Event<const std::string&> InterstitialDisplayEvent;
    engine::Event<> InterstitialClickEvent;
    engine::Event<> InterstitialCloseEvent;
    engine::Event<> InterstitialFailEvent;

private:
    void Subscribe(IAdsProvider& provider) override;
    bool IsMediationReady(const std::string& placement) const override;
    void ShowMediation(const std::string& placement) override { adsProvider->ShowAdWithLocation(placement); }
    void OnCrossPromoShown() override;
    void OnCrossPromoClicked() override { InterstitialClickEvent.Raise(); }
    void OnCrossPromoHidden(const IAd&) override;
    void OnCrossPromoFailed() override;
    void OnNothingToShow() override { InterstitialFailEvent.Raise(); }
    void OnClosed();

    bool showBannerAgain = false;
};

/// The policy for rewarded ads. It asks for the next cross-promotion ad as soon as one has ended.
class RewardedMechanism final : public FullscreenMechanism {
public:
    RewardedMechanism();

    bool IsRewardedReady(const std::string& placement, bool withCP) { return IsReady(placement, withCP); }
    void ShowRewarded(const std::string& placement) { Show(placement); }
    bool IsCpRewardedReady() { return HoldCrossPromo(); }
    bool IsRewardedShowed() const { return adsProvider && adsProvider->IsVideoShowed(); }

    engine::Event<> VideoCachedSuccessfulEvent;
    engine::Event<const std::string&> VideoDisplayEvent;
    engine::Event<> VideoClickEvent;
    engine::Event<> VideoSuccessEvent;
    engine::Event<> VideoCanceledEvent;
    engine::Event<const std::string&> VideoFailEvent;

private:
    void Subscribe(IAdsProvider& provider) override;
    bool IsMediationReady(const std::string& placement) const override;
    void ShowMediation(const std::string& placement) override { adsProvider->ShowVideo(placement); }
    bool Accepts(const IAd& ad) const override;
    void OnCrossPromoShown() override { VideoDisplayEvent.Raise(lastPlacement); }
    void OnCrossPromoClicked() override { VideoClickEvent.Raise(); }
    void OnCrossPromoHidden(const IAd& ad) override;
    void OnCrossPromoFailed() override;
    void OnNothingToShow() override { VideoFailEvent.Raise(lastPlacement); }
};

}  // namespace Tarvex::Quenly
