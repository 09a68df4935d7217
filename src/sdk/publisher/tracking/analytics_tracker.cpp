/*
 * Sends ad displays, fills and failures to analytics through one helper, which looks the service
 * up for each event and drops the event when there is none. Displays and fills go out at once. A
 * failure first waits for the end of the frame and a network probe, so its event comes later or,
 * without a connection, not at all.
 */
#include "sdk/publisher/tracking/analytics_tracker.h"

#include "core/core.h"
#include "engine/platform/http.h"
#include "engine/platform/screen.h"
#include "engine/runtime/log.h"
#include "sdk/plugins/phone.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/services/analytics/analytics_service.h"

namespace Tarvex::Quenly {

namespace {

using Halvenir::Firebase::IFirebaseService;

constexpr float SmallestTabletInches = 7;

void Send(const std::string& name, const plugins::Parameters& parameters) {
    if (const auto analytics = Core::GetService<IFirebaseService>()) analytics->LogEvent(name, parameters);
}

const char* NameOf(AdType type) {
    return type == AdType::rewarded ? "rewarded" : "interstitial";
}

// The screen's diagonal in inches decides: 1200 by 1920 pixels at 240 dots per inch are 5 by 8
// inches, about 9.4, hence a tablet. A density of zero on either axis would make the division
// meaningless, so such a screen counts as no tablet.
bool IsTablet() {
    const engine::Vec2 density = plugins::Phone::Current().device.DotsPerInch();
    return density.x > 0 && density.y > 0 &&
           glm::length(engine::Vec2(engine::Screen::Size()) / density) >= SmallestTabletInches;
}

engine::Task<engine::HttpResponse> ProbeConnection() {
    return engine::Fetch({.url = QNSDK::GetLocalParameter("connectivity_probe_url")});
}

}  // namespace

void AnalyticsTracker::TrackDisplay(AdType type, const std::string& placement) const {
    if (type == AdType::banner) return;
    Send("ad", {{"ad_type", NameOf(type)}, {"ad_location", placement}});
    // A rewarded display sends two events, an interstitial only the first.
    if (type == AdType::rewarded) Send("ad_video", {{"ad_location", placement}});
}

void AnalyticsTracker::TrackFill(AdType type) const {
    if (type != AdType::banner) Send("ad_fill", {{"ad_type", NameOf(type)}});
}

// The placement is taken by value because it is read after two suspensions, when a caller's string
// may be gone.
engine::Task<> AnalyticsTracker::TrackAdFail(AdType type, std::string placement) {
    if (type == AdType::banner) co_return;
    co_await engine::EndOfFrame();
    const engine::HttpResponse response = co_await ProbeConnection();
    if (response.IsSuccess()) {
        Send("ad_fail", {{"ad_type", NameOf(type)}, {"ad_location", placement}});
    } else {
        engine::Log::Warning("No internet connection");
    }
}

void AnalyticsTracker::TrackNoTablet() const {
    const auto analytics = Core::GetService<IFirebaseService>();
    if (analytics && !IsTablet()) analytics->LogEventOnce("no_tablet");
}

}  // namespace Tarvex::Quenly
