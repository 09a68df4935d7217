/*
 * Makes the SDK object, its ad mechanisms, trackers and device checks known to the engine's type
 * system, each under a fixed text name in the module "Quenly".
 */
#include "sdk/publisher/types.h"

#include "sdk/publisher/ads/banner_mechanism.h"
#include "sdk/publisher/ads/fullscreen_mechanisms.h"
#include "sdk/publisher/ads/mediation_provider.h"
#include "sdk/publisher/device_checks.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/tester_gui.h"
#include "sdk/publisher/tracking/ad_impression_tracker.h"
#include "sdk/publisher/tracking/analytics_tracker.h"
#include "sdk/publisher/tracking/attribution_provider.h"
#include "sdk/publisher/tracking/conversion_reporter.h"

namespace Tarvex::Quenly {

// The names are literals, independent of the C++ names: renaming a class leaves its registered
// name as it is, and a changed literal breaks lookups by the old name. A new type of this SDK
// needs its own line here.
void RegisterPublisherTypes() {
    engine::TypeModule types("Quenly");
    types.Add<QNSDK>("Tarvex.Quenly.QNSDK");
    types.Add<AppLovinProvider>("Tarvex.Quenly.AppLovinProvider");
    types.Add<InterstitialMechanism>("Tarvex.Quenly.InterstitialMechanism");
    types.Add<RewardedMechanism>("Tarvex.Quenly.RewardedMechanism");
    types.Add<BannerMechanism>("Tarvex.Quenly.BannerMechanism");
    types.Add<AdImpressionTracker>("Tarvex.Quenly.AdImpressionTracker");
    types.Add<ImpressionUploader>("Tarvex.Quenly.ImpressionUploader");
    types.Add<AnalyticsTracker>("Tarvex.Quenly.AnalyticsTracker");
    types.Add<AppsFlyerProvider>("Tarvex.Quenly.AppsFlyerProvider");
    types.Add<ConversionReporter>("Tarvex.Quenly.ConversionReporter");
    types.Add<DeviceRegionMechanism>("Tarvex.Quenly.DeviceRegionMechanism");
    types.Add<WhitelistMechanism>("Tarvex.Quenly.WhitelistMechanism");
    // Registered without the namespace prefix that the other names carry.
    types.Add<TesterGUI>("TesterGUI");
}

}  // namespace Tarvex::Quenly
