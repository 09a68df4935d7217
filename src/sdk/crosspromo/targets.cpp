/*
 * Holds the general impression and click targets, which work from the addresses a campaign brings,
 * and a filter for apps already installed. Requests go through Get and openings through Open, so
 * both kinds of address are checked in one place. The two click targets divide the work by
 * alternativeClickUrl: without it the redirect target can resolve the click address, and with it
 * the default target opens the alternative and pings the click address.
 */
#include "sdk/crosspromo/targets.h"

#include "core/log.h"
#include "engine/platform/http.h"
#include "engine/platform/url.h"
#include "sdk/crosspromo/assets_download_manager.h"
#include "sdk/plugins/phone.h"

namespace Halvenir::CrossPromo {

namespace {

// The retry message below has its "of 3" written out, so it must change along with this number.
constexpr int ImpressionAttempts = 3;
constexpr int Found = 302;
/// The web host of the store's product pages.
constexpr std::string_view StoreWebHost = "play.google.com";

/// Sends a GET for the handler, or fails at once for an address that is not to be fetched.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the owner goes unread.
engine::Task<engine::HttpResponse> Get(engine::Tracked&, std::string url, bool followRedirects) {
    // A refused address gives an error response and no exception, so callers handle it like a
    // failed connection.
    if (!IsFetchable(url)) {
        co_return engine::HttpResponse{.error = engine::HttpError::Transport,
                                       .errorText = "The address is no web address: " + url};
    }
    // Named first: g++ 12 destroys a temporary that is made inside a co_await expression twice.
    engine::HttpRequest request{.url = std::move(url), .followRedirects = followRedirects};
    co_return co_await engine::Fetch(std::move(request));
}

/// Hands an address to the opener, and says whether it was one that may be opened.
bool Open(const std::string& url) {
    if (!IsOpenable(url)) return false;
    engine::OpenUrl(url);
    return true;
}

}  // namespace

// The market scheme is let through because StoreAddress produces such addresses.
bool IsOpenable(const std::string& url) {
    const auto parsed = engine::Url::Parse(url);
    return parsed && (parsed->scheme == "market" || (IsFetchable(url)));
}

std::string StoreAddress(const std::string& target) {
    const auto parsed = engine::Url::Parse(target);
    if (!parsed) return target;
    std::string host = parsed->host;
    // Host names ignore case. The lambda takes unsigned char because std::tolower is undefined for
    // negative values.
    std::ranges::transform(host, host.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return host == StoreWebHost ? "market://details?" + parsed->query : target;
}

engine::Task<bool> DefaultImpressionTarget::ExecuteImpression(AdUnit, DisplayedAdInfo info) {
    if (info.impressionTrackingUrl.empty()) co_return false;
    for (int attempt = 1; attempt <= ImpressionAttempts; ++attempt) {
        const engine::HttpResponse response = co_await Get(*this, info.impressionTrackingUrl, true);
        if (response.IsSuccess()) co_return true;
        Log::WarningFormat("[cp] Can't execute impression request on attempt {0} of 3.", attempt);
    }
    co_return false;
}

engine::Task<bool> RedirectAndOpenStoreClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo info) {
    if (!info.alternativeClickUrl.empty() || info.clickTrackingUrl.empty()) co_return false;
    // Redirects are not followed, so that the 302 itself arrives and its Location can be turned
    // into a store address.
    const engine::HttpResponse response = co_await Get(*this, info.clickTrackingUrl, false);
    if (response.error != engine::HttpError::None) co_return false;
    std::string target = info.clickTrackingUrl;
    // Any other status, even a failing one, opens the click address itself. A 302 without a usable
    // Location opens nothing.
    if (response.status == Found) {
        const std::optional<std::string> location = response.Header("Location");
        if (!location || !engine::Url::Parse(*location)) co_return false;
        target = *location;
    }
    co_return Open(StoreAddress(target));
}

engine::Task<bool> DefaultClickTarget::ExecuteClick(AdUnit, DisplayedAdInfo info) {
    if (info.alternativeClickUrl.empty()) co_return !info.clickTrackingUrl.empty() && Open(info.clickTrackingUrl);
    // The ping is created before the opening and awaited after it, so the opening does not wait
    // for the server's answer.
    const engine::Task<engine::HttpResponse> ping = Get(*this, info.clickTrackingUrl, true);
    const bool isOpened = Open(info.alternativeClickUrl);
    const engine::HttpResponse response = co_await ping;
    // Thrown even if the alternative address has already been opened.
    if (response.error != engine::HttpError::None) throw std::runtime_error(response.errorText);
    co_return isOpened;
}

bool LocalAdFilter::CanShowAd(const AdFilterArgs& args) {
    try {
        return !plugins::Phone::Current().device.IsInstalled(args.bundleId);
    } catch (const std::exception&) {
        // If the device can't be asked, the app counts as not installed and the ad may be shown.
        return true;
    }
}

}  // namespace Halvenir::CrossPromo
