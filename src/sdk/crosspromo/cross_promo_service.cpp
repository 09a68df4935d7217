/*
 * Starts and stops cross-promotion, and routes ads, impressions and clicks between the units'
 * controllers and the handlers. OnInitialize reads the configuration and makes the source by name,
 * then prepares handlers, filter and controllers before the source is given its way to the
 * controllers. From then on GetAd and IsAdAvailable ask the unit's controller, while an impression
 * or a click goes down a list sorted by priority until one handler takes it. Requests for ads
 * depend on isRunning, which is true only between a successful start and the teardown.
 */
#include "sdk/crosspromo/cross_promo_service.h"

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "core/utility/reflection_utility.h"
#include "sdk/crosspromo/embedded_square.h"
#include "sdk/crosspromo/targets.h"
#include "sdk/crosspromo/web_view_ads.h"

namespace Halvenir::CrossPromo {

namespace {

// Makes an instance of each type that reflection lists for Target and returns them highest
// priority first. Priority is read after Initialize, so a handler may settle its priority there.
template <class Target>
std::vector<std::shared_ptr<Target>> CreateTargets() {
    std::vector<std::shared_ptr<Target>> targets;
    for (const engine::TypeInfo* type : Utility::ReflectionUtility::GetInheritingTypes(engine::TypeOf<Target>())) {
        // The result of the cast below is used without a null test, so a type that is not a Target
        // has to be passed over here.
        if (!type->IsA(engine::TypeOf<Target>())) continue;
        const auto target = type->Create().As<Target>();
        targets.push_back(target);
        target->Initialize();
    }
    // Stable, so handlers of equal priority keep the order in which they were made: 0, 10, 5, 10
    // becomes 10, 10, 5, 0, with the earlier 10 still first.
    std::ranges::stable_sort(targets, std::greater{}, [](const auto& target) { return target->Priority(); });
    return targets;
}

}  // namespace

void CrossPromoService::Describe(engine::Type<CrossPromoService>& type) {
    type.Base<CoreService>();
    // The source asks for the application's identifier, and for consent to send the advertising identifier.
    type.Attribute(RequiredServicesAttribute{});
    // These names are strings that the compiler cannot check, so renaming one of the services
    // means changing it here too.
    type.Attribute(InitializeAfterServicesAttribute{
        {"Halvenir.Metadata.IApplicationMetadataService", "Halvenir.AdvertisingId.IAdvertisingIdService",
         "Halvenir.Privacy.IConsentService", "Halvenir.Assets.IAssetsService",
         "Halvenir.Firebase.IFirebaseRemoteConfigService"}});
}

std::shared_ptr<CrossPromoService> CrossPromoService::Current() {
    return Core::GetService<CrossPromoService>();
}

// The controllers and the filter live as long as the service, so GetAdUnitController gives a valid
// pointer even before OnInitialize and after OnDeinitialize.
CrossPromoService::CrossPromoService()
    : embeddedSquareController(std::make_unique<EmbeddedSquareController>()),
      interstitialController(std::make_unique<InterstitialController>()),
      bannerController(std::make_unique<BannerController>()),
      rewardedController(std::make_unique<RewardedController>()),
      adFilter(std::make_unique<LocalAdFilter>()) {}

CrossPromoService::~CrossPromoService() = default;

void CrossPromoService::OnInitialize() {
    configNode = Core::Config()->GetDeserializedPropertyTree<CrossPromoConfigNode>(CrossPromoConfigNode::ConfigNodeKey);
    assetsDownloadManager.SetMaximumActiveDownloads(configNode->maximumConcurrentDownloads);
    // Without a source the configuration stays loaded but isRunning stays false, so GetAd gives
    // null and IsAdAvailable gives false for the known units.
    if (configNode->waterfallsSource.empty()) {
        Log::Error("Could not initialize Cross-Promotion service. The waterfall source is not set!");
        return;
    }
    waterfallsSource = Utility::ReflectionUtility::CreateInstance<IWaterfallsSource>(configNode->waterfallsSource);
    if (!waterfallsSource) {
        Log::Error(
            "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
            "IWaterfallsSource!");
        return;
    }
    isRunning = true;
    impressionTargets = CreateTargets<IImpressionTarget>();
    clickTargets = CreateTargets<IClickTarget>();
    adFilter->Initialize();
    for (IAdUnitController* controller : {embeddedSquareController.get(), bannerController.get(),
                                          interstitialController.get(), rewardedController.get()}) {
        controller->Initialize();
    }
    // Comes last because the source may use the getter as soon as it has it, and the controllers
    // must be initialized by then.
    waterfallsSource->Initialize([this](AdUnit unit) { return GetAdUnitController(unit); });
}

void CrossPromoService::OnDeinitialize() {
    // The source is stopped before the controllers that it reaches through its getter.
    if (waterfallsSource) waterfallsSource->Deinitialize();
    if (!std::exchange(isRunning, false)) return;
    // The exchange empties the member before the handlers are deinitialized; an impression still
    // being reported goes on with its own copy of the list.
    for (const auto& target : std::exchange(impressionTargets, {})) target->Deinitialize();
    for (const auto& target : std::exchange(clickTargets, {})) target->Deinitialize();
    for (IAdUnitController* controller : {embeddedSquareController.get(), bannerController.get(),
                                          interstitialController.get(), rewardedController.get()}) {
        controller->Deinitialize();
    }
    adFilter->Deinitialize();
    assetsDownloadManager.StopAllDownloads();
    configNode.reset();
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit) {
    const auto configuration = GetAdUnitConfiguration(unit);
    return configuration ? GetAd(unit, configuration->defaultPlacementIdentifier) : nullptr;
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit, const std::string& placement) {
    // The running test comes first, so while the service is stopped even an invalid unit gives
    // null here instead of an exception.
    return isRunning ? GetAdUnitController(unit)->GetAdForPlacement(placement) : nullptr;
}

bool CrossPromoService::IsAdAvailable(AdUnit unit) {
    const auto configuration = GetAdUnitConfiguration(unit);
    return configuration && IsAdAvailable(unit, configuration->defaultPlacementIdentifier);
}

bool CrossPromoService::IsAdAvailable(AdUnit unit, const std::string& placement) {
    // An empty placement counts as unavailable; it is not replaced by the unit's default.
    return isRunning && !placement.empty() && GetAdUnitController(unit)->IsAdAvailableForPlacement(placement);
}

IAdUnitController* CrossPromoService::GetAdUnitController(AdUnit unit) {
    switch (unit) {
        case AdUnit::EmbeddedSquare: return embeddedSquareController.get();
        case AdUnit::Banner: return bannerController.get();
        case AdUnit::Interstitial: return interstitialController.get();
        case AdUnit::Rewarded: return rewardedController.get();
    }
    // Reached only by a number cast to AdUnit that matches none of the cases.
    throw UnitOutOfRange(unit);
}

std::shared_ptr<AdUnitConfiguration> CrossPromoService::GetAdUnitConfiguration(AdUnit unit) const {
    if (!configNode) return nullptr;
    switch (unit) {
        case AdUnit::EmbeddedSquare: return configNode->embeddedSquareConfiguration;
        case AdUnit::Banner: return configNode->bannerConfiguration;
        case AdUnit::Interstitial: return configNode->interstitialConfiguration;
        case AdUnit::Rewarded: return configNode->rewardedConfiguration;
    }
    throw UnitOutOfRange(unit);
}

void CrossPromoService::ExecuteImpression(AdUnit unit, DisplayedAdInfo info) {
    RunImpression(unit, std::move(info));
}

engine::Task<> CrossPromoService::RunImpression(AdUnit unit, DisplayedAdInfo info) {
    try {
        // Done before the first co_await, so the placement has already moved on when a square asks
        // for its next campaign. An unknown unit throws here and ends in the outer catch.
        GetAdUnitController(unit)->AdvanceQueue(info.placementIdentifier);
        // A copy, since OnDeinitialize may empty the member while a handler is awaited. The copied
        // pointers also keep the handlers alive until the loop ends.
        const auto targets = impressionTargets;
        for (const auto& target : targets) {
            // The inner try covers a single handler: one that throws is logged and counts as not
            // having taken the impression, and the next is asked.
            try {
                if (co_await target->ExecuteImpression(unit, info)) co_return;
            } catch (const std::exception& error) {
                Log::WarningFormat("[cp] Error when processing impression.\n{0}", error.what());
            }
        }
        Log::Warning("[cp] Could not find suitable target for impression!");
    } catch (const std::exception& error) {
        Log::ErrorFormat("[cp] Unexpected error while processing impression.\n {0}.", error.what());
    }
}

engine::Task<> CrossPromoService::ExecuteClickAsync(AdUnit unit, DisplayedAdInfo info) {
    try {
        // Called for its check alone: an unknown unit throws and is logged below before a handler
        // sees it.
        GetAdUnitController(unit);
        const auto targets = clickTargets;
        for (const auto& target : targets) {
            try {
                if (co_await target->ExecuteClick(unit, info)) co_return;
            } catch (const std::exception& error) {
                Log::WarningFormat("[cp] Error when processing click.\n{0}", error.what());
            }
        }
        Log::Warning("[cp] Could not find suitable target for invoking click!");
    } catch (const std::exception& error) {
        Log::ErrorFormat("[cp] Unexpected error while processing click.\n {0}.", error.what());
    }
}

}  // namespace Halvenir::CrossPromo
