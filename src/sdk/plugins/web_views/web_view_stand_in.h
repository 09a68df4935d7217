#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "engine/async/task.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "sdk/plugins/web_views/web_views.h"

namespace plugins {

class AdScreen;
class StandInScreen;

/// How the stand-in's web views behave. Times are real seconds.
struct WebViewSettings {
    /// Those of the running application, for a test to change.
    static WebViewSettings& Current();

    /// Who works the full-screen views' controls; the banner waits for the player.
    Viewer viewer = Viewer::Player;
    /// The countdown of a rewarded view, and how long `Watches` looks at one.
    float duration = 5;
};

/// Makes calls in order on a thread of its own, as the phone's plug-in does.
class Courier {
public:
    void Post(std::function<void()> call);

private:
    struct State {
        std::mutex mutex;
        std::deque<std::function<void()>> calls;
        bool isRunning = false;
    };

    std::shared_ptr<State> state = std::make_shared<State>();
};

/// Shows our own ads as a phone's web views would, but never runs the downloaded page: it only checks that the page
/// is there, and shows the content file if that is a picture. Like the phone, it tells its listeners on a thread of
/// its own.
class WebViewsStandIn final : public WebViews, public engine::Tracked {
public:
    void SetAdEventListener(WebViewKind kind, std::shared_ptr<WebViewAdEventListener> listener) override;
    void ShowBanner(const std::string& id, const std::string& hostPath, const std::string& contents) override;
    void HideBanner() override;
    void UnloadBanner() override;
    void ShowInterstitial(const std::string& id, const std::string& hostPath, const std::string& contents) override {
        ShowFullscreen(WebViewKind::Interstitial, id, hostPath, contents);
    }
    void ShowRewarded(const std::string& id, const std::string& hostPath, const std::string& contents) override {
        ShowFullscreen(WebViewKind::Rewarded, id, hostPath, contents);
    }

private:
    void ShowFullscreen(WebViewKind kind, std::string id, std::string hostPath, std::string contents);
    engine::Task<> Play(WebViewKind kind, std::string id, std::string hostPath, std::string contents);
    engine::Task<> ShowBannerLater(std::string id, std::string hostPath, std::string contents);
    void Send(WebViewKind kind, const std::string& id, const std::string& event, const std::string& data = {});

    Courier courier;
    std::map<WebViewKind, std::shared_ptr<WebViewAdEventListener>> listeners;
    engine::Ref<StandInScreen> banner;
    std::string bannerId;
    /// The one full-screen view on screen.
    engine::Ref<AdScreen> screen;
};

}  // namespace plugins
