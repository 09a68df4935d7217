#include "sdk/plugins/web_views/web_view_stand_in.h"

#include "engine/canvas/image.h"
#include "engine/content/content_node.h"
#include "engine/platform/background.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "engine/runtime/application.h"
#include "sdk/plugins/stand_ins/answers.h"
#include "sdk/plugins/stand_ins/screens.h"

namespace plugins {

namespace {

constexpr const char* ContentKey = "$asset_path_0$";

/// Owns the stand-in from its first use to the application's end.
struct DesktopWebViews final : engine::System {
    // The system is made on first use and belongs to the current application, so another
    // application starts with default settings and no listeners.
    static DesktopWebViews& Current() {
        const auto existing = engine::Application::Get<DesktopWebViews>();
        return existing ? *existing : engine::Application::Current().AddSystem<DesktopWebViews>();
    }

    WebViewSettings settings;
    WebViewsStandIn webViews;
};

/// The content file's picture; null for a video or anything else that is no picture.
std::shared_ptr<engine::Texture> ReadPicture(const std::string& contents) {
    // Contents that raise a ContentError and a file that cannot be read both give null, so the ad
    // still shows, only without its picture.
    try {
        const auto node = engine::ContentNode::Parse(contents, "web view contents");
        const auto bytes = engine::ReadFile(node.At(ContentKey).Text());
        return bytes ? engine::Texture::FromBytes(*bytes) : nullptr;
    } catch (const engine::ContentError&) {
        return nullptr;
    }
}

/// The page is loaded, never run: the view only needs it to be there.
bool CanLoad(const std::string& hostPath) {
    return !hostPath.empty() && engine::ReadFile(hostPath).has_value();
}

void ShowPicture(StandInScreen& screen, std::string_view path, const std::shared_ptr<engine::Texture>& picture) {
    const auto image = screen.Owner().Find(path);
    // With no picture, or no object at that path, the image stays as it was.
    if (image && picture) image->Get<engine::Image>()->SetSprite(std::make_shared<engine::Sprite>(picture));
}

}  // namespace

WebViews& WebViews::Current() {
    return DesktopWebViews::Current().webViews;
}

WebViewSettings& WebViewSettings::Current() {
    return DesktopWebViews::Current().settings;
}

void WebViewsStandIn::SetAdEventListener(WebViewKind kind, std::shared_ptr<WebViewAdEventListener> listener) {
    listeners[kind] = std::move(listener);
}

void WebViewsStandIn::Send(WebViewKind kind, const std::string& id, const std::string& event, const std::string& data) {
    // The listener is chosen when the event is sent, and the queued call shares ownership of it.
    // One that has since been replaced therefore still gets the events sent before that.
    if (const auto listener = listeners[kind])
        courier.Post([listener, id, event, data] { listener->OnAdEventReceived(id, event, data); });
}

void Courier::Post(std::function<void()> call) {
    const std::lock_guard lock(state->mutex);
    state->calls.push_back(std::move(call));
    // If a runner is already at work it will reach the new call, so at most one runs at a time and
    // the calls keep their order.
    if (std::exchange(state->isRunning, true)) return;
    // The runner shares the state and does not capture the courier, so it may outlive it.
    engine::Background::Run([state = state](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::function<void()> next;
            {
                const std::lock_guard lock(state->mutex);
                // The check and the clearing of the flag happen under one lock. Otherwise a call
                // posted between them would see a runner that is about to leave, and would wait in
                // the queue.
                if (state->calls.empty()) {
                    state->isRunning = false;
                    return;
                }
                next = std::move(state->calls.front());
                state->calls.pop_front();
            }
            // The lock is released by now, so a listener can cause another Post without a
            // deadlock.
            next();
        }
    });
}

void WebViewsStandIn::ShowBanner(const std::string& id, const std::string& hostPath, const std::string& contents) {
    if (banner && bannerId != id) {
        // Sent while bannerId still names the ad that is being replaced. A show with the same id
        // skips this and reuses the screen.
        Send(WebViewKind::Banner, bannerId, "override");
        banner->Close();
    }
    ShowBannerLater(id, hostPath, contents);
}

// The strings are taken by value because the coroutine goes on after its caller has returned, when
// references might no longer hold.
engine::Task<> WebViewsStandIn::ShowBannerLater(std::string id, std::string hostPath, std::string contents) {
    co_await engine::NextFrame();
    if (!CanLoad(hostPath)) {
        Send(WebViewKind::Banner, id, "shown", "false");
        co_return;
    }
    if (!banner) {
        banner = StandInScreen::Open("web_view_banner");
        // Added only when the screen is made, so reuse does not double the clicks. It reads
        // bannerId at the time of the click and so reports the ad then showing.
        banner->Clicked.Add(this, [this] { Send(WebViewKind::Banner, bannerId, "click"); });
    }
    bannerId = id;
    banner->Owner().SetActive(true);
    ShowPicture(*banner, "WebViewBannerClick/Picture", ReadPicture(contents));
    Send(WebViewKind::Banner, id, "shown", "true");
}

void WebViewsStandIn::HideBanner() {
    // Hiding keeps the screen and its id for a later show, and a second call sends no second
    // event.
    if (!banner || !banner->Owner().IsActive()) return;
    banner->Owner().SetActive(false);
    Send(WebViewKind::Banner, bannerId, "hidden");
}

void WebViewsStandIn::UnloadBanner() {
    if (!banner) return;
    banner->Close();
    Send(WebViewKind::Banner, bannerId, "unloaded");
}

void WebViewsStandIn::ShowFullscreen(WebViewKind kind, std::string id, std::string hostPath, std::string contents) {
    if (screen) {
        Send(kind, id, "shown", "false");
        return;
    }
    Play(kind, std::move(id), std::move(hostPath), std::move(contents));
}

engine::Task<> WebViewsStandIn::Play(WebViewKind kind, std::string id, std::string hostPath, std::string contents) {
    co_await engine::NextFrame();
    const bool isRewarded = kind == WebViewKind::Rewarded;
    // Two shows in the same frame both pass the check in ShowFullscreen. The first to resume takes
    // `screen`, and the other is refused here.
    if (screen || !CanLoad(hostPath)) {
        Send(kind, id, "shown", "false");
        co_return;
    }
    const engine::Ref<AdScreen> view =
        StandInScreen::Open(isRewarded ? "web_view_rewarded" : "web_view_interstitial").As<AdScreen>();
    screen = view;
    ShowPicture(*view, "WebViewClick/Frame/Picture", ReadPicture(contents));
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the lambda is not a coroutine.
    view->Clicked.Add(this, [this, kind, id] { Send(kind, id, "click"); });
    Send(kind, id, "shown", "true");

    // A copy, so a change to the settings affects the next view and not this one.
    const WebViewSettings settings = WebViewSettings::Current();
    // Real time, because the screen may hold the game's time while it is up.
    const double start = engine::Time::RealNow();
    bool isWatched = false;
    while (view) {
        const double elapsed = engine::Time::RealNow() - start;
        // The last value before the view goes decides the reward: with a duration of 5, closing at
        // 4.9 seconds leaves it false.
        isWatched = elapsed >= settings.duration;
        if (isRewarded) view->ShowCountdown(elapsed, settings.duration);
        if (settings.viewer == Viewer::Clicks) view->ReportClick();
        // `Watches` closes once the duration has passed, `Skips` and `Clicks` in the first round,
        // the latter just after its click. `Player` leaves closing to the screen itself.
        if (settings.viewer == Viewer::Watches ? isWatched : settings.viewer != Viewer::Player) view->Close();
        co_await engine::NextFrame();
    }
    // Only a rewarded view that was watched to its end sends "true"; an interstitial sends "false"
    // however long it was up.
    Send(kind, id, isRewarded ? "OnAdHidden" : "hidden", isRewarded && isWatched ? "true" : "false");
}

}  // namespace plugins
