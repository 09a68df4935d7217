#pragma once

#include "engine/async/task.h"
#include "sdk/plugins/mediation.h"
#include "sdk/plugins/stand_ins/event_file.h"

namespace plugins {

struct AdSettings;
class AdScreen;
class StandInScreen;

/// Shows placeholders for the ads of one format.
class FullscreenAdsStandIn final : public FullscreenAds, public engine::Tracked {
public:
    FullscreenAdsStandIn(Mediation& mediation, AdFormat format) : mediation(mediation), format(format) {}

    void Load(const std::string&) override;
    // The ad unit is ignored: one flag serves every id of this format.
    bool IsReady(const std::string&) const override { return isLoaded; }
    void Show(const std::string& adUnitId, const std::string& placement) override;

private:
    const AdSettings& Settings() const;
    engine::Task<> FinishLoading();
    engine::Task<> FailToShow();
    engine::Task<> Play(AdInfo info);
    engine::Task<> SendLateReward();

    /// The one ad that is on screen, of either format.
    static inline engine::Ref<AdScreen> screen;

    Mediation& mediation;
    AdFormat format;
    // The running load, by which `Load` tells whether to start another.
    engine::Task<> loading;
    // Kept so that the next `Show` can stop it.
    engine::Task<> lateReward;
    bool isLoaded = false;
};

/// Stands in for the mediation plug-in.
class MediationStandIn final : public Mediation, public engine::Tracked {
public:
    std::string Version() const override { return "stand-in"; }
    void SetHasUserConsent(bool hasConsent) override { file.Write("user_consent", {{"granted", hasConsent}}); }
    void SetDoNotSell(bool doNotSell) override { file.Write("do_not_sell", {{"enabled", doNotSell}}); }
    void SetUserId(const std::string& userId) override { file.Write("user_id", {{"id", userId}}); }
    // Returns at once. `IsInitialized` stays false until a successful answer arrives.
    void Initialize(const std::string&) override { StartUp(); }
    bool IsInitialized() const override { return isInitialized; }

    // Any format but `Rewarded` gets the interstitials, the same split that picks the settings.
    FullscreenAds& Ads(AdFormat format) override { return format == AdFormat::Rewarded ? rewarded : interstitials; }
    void CreateBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void ShowDebugger() override;

private:
    engine::Task<> StartUp();
    engine::Task<> PayForBanner(std::string adUnitId);

    // Gets `*this` while the mediation is still being built, so the constructor may store the
    // reference but not use it.
    FullscreenAdsStandIn interstitials{*this, AdFormat::Interstitial};
    FullscreenAdsStandIn rewarded{*this, AdFormat::Rewarded};
    // Collecting is decided from the start, so these lines never wait in memory.
    EventFile file{"mediation", true};
    engine::Ref<StandInScreen> banner;
    engine::Ref<StandInScreen> debugger;
    bool isInitialized = false;
};

}  // namespace plugins
