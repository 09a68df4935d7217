#pragma once

#include <memory>
#include <string>

namespace plugins {

/// Hears what a web view does. The phone calls it on a thread of its own, with the ad's identifier, the event's name
/// ("click", "shown", "hidden", "OnAdHidden", "override", "unloaded") and its data, such as "true".
class WebViewAdEventListener {
public:
    virtual ~WebViewAdEventListener() = default;

    virtual void OnAdEventReceived(const std::string& adId, const std::string& eventId, const std::string& data) = 0;
};

enum class WebViewKind { Banner, Interstitial, Rewarded };

/// The plug-in that shows our own ads in native web views above the game. Each show gets the ad's identifier, the
/// local path of its host page and a JSON object that gives the page its content file under "$asset_path_0$".
class WebViews {
public:
    /// A port to a phone defines this anew; on the desktop it gives the stand-in, which lasts as long as the
    /// application.
    static WebViews& Current();

    virtual ~WebViews() = default;

    /// One listener for each kind; a new one replaces the last.
    virtual void SetAdEventListener(WebViewKind kind, std::shared_ptr<WebViewAdEventListener> listener) = 0;
    virtual void ShowBanner(const std::string& id, const std::string& hostPath, const std::string& contents) = 0;
    virtual void HideBanner() = 0;
    virtual void UnloadBanner() = 0;
    virtual void ShowInterstitial(const std::string& id, const std::string& hostPath, const std::string& contents) = 0;
    virtual void ShowRewarded(const std::string& id, const std::string& hostPath, const std::string& contents) = 0;
};

}  // namespace plugins
