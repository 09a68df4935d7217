/*
 * Watches the first touch and opens or closes an overlay of test buttons when one drag has visited
 * the configured corners in order. The first frame turns the text sequence into sequenceArray;
 * OnFrame then passes moves through CornerAt to Track, which compares the latest corners with that
 * list. While the list is empty Track does nothing, so a sequence that fails to parse leaves the
 * overlay shut.
 */
#include "sdk/publisher/tester_gui.h"

#include "core/core.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/instantiate.h"
#include "sdk/plugins/phone.h"
#include "sdk/plugins/texts.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/remote/remote_config_service.h"

namespace {

using Tarvex::Quenly::QNSDK;

constexpr const char* Placement = "DefaultRewardedVideo";

void ShowVideo() {
    QNSDK::ShowRewarded(Placement);
}

void ShowInterstitial() {
    QNSDK::ShowInterstitial(Placement);
}

void LogTestEvent() {
    if (const auto analytics = Core::GetService<Halvenir::Firebase::IFirebaseService>()) {
        analytics->LogEvent("testEvent", {{"keyA", 1.0f}, {"keyB", "val2"}, {"keyC", 15}});
    }
}

void FetchRemoteConfig() {
    if (const auto remote = Core::GetService<Halvenir::Firebase::IFirebaseRemoteConfigService>()) {
        remote->FetchRemoteConfig();
    }
}

void CrashTest() {
    plugins::Phone::Current().crashReports.Crash("This is a test crash, ignore.");
}

void ShowDebugger() {
    plugins::Phone::Current().mediation.ShowDebugger();
}

}  // namespace

void TesterGUI::Describe(engine::Type<TesterGUI>& type) {
    type.Method("ShowVideo", &ShowVideo);
    type.Method("ShowInterstitial", &ShowInterstitial);
    type.Method("ShowBanner", &QNSDK::ShowBanner);
    type.Method("HideBanner", &QNSDK::HideBanner);
    type.Method("HideTesterGUI", &TesterGUI::HideTesterGUI);
    type.Method("LogTestEvent", &LogTestEvent);
    type.Method("FetchRemoteConfig", &FetchRemoteConfig);
    type.Method("CrashTest", &CrashTest);
    type.Method("ShowDebugger", &ShowDebugger);
}

void TesterGUI::OnCreate() {
    if (Instance) return Owner().Destroy();
    Instance = this;
}

// Expects upper case, which OnFirstFrame provides. T and U both mean top, B and D bottom; other
// text, including an empty piece, becomes None and makes the whole sequence unusable.
TesterGUI::ScreenCorner TesterGUI::ParseCorner(std::string_view code) {
    if (code == "TL" || code == "UL") return ScreenCorner::TopLeft;
    if (code == "BL" || code == "DL") return ScreenCorner::BottomLeft;
    if (code == "TR" || code == "UR") return ScreenCorner::TopRight;
    if (code == "BR" || code == "DR") return ScreenCorner::BottomRight;
    return ScreenCorner::None;
}

void TesterGUI::OnFirstFrame() {
    std::string codes = plugins::ToUpper(sequence);
    if (codes.ends_with(';')) codes.pop_back();
    std::vector<ScreenCorner> corners;
    std::ranges::transform(plugins::Split(codes, ';'), std::back_inserter(corners), ParseCorner);

    const auto unknown = std::ranges::count(corners, ScreenCorner::None);
    // Also true for an empty list, where 0 equals 0. For "UR;XX" the counts are 1 and 2, so the
    // next branch reports it.
    if (unknown == std::ssize(corners)) {
        engine::Log::Error("Sequence is empty! You must enter a sequence!");
    } else if (unknown > 0) {
        engine::Log::Error("Sequence is invalid. Not possible to unlock screen with this sequence.");
    } else {
        sequenceArray = std::move(corners);
    }
}

void TesterGUI::OnFrame() {
    const engine::Touch* touch = engine::Input::FirstTouch();
    if (!touch) return;
    // A new touch starts from nothing, so corners from two separate drags can't add up to a match.
    if (touch->phase == engine::TouchPhase::Began) ResetTracking();
    if (touch->phase == engine::TouchPhase::Moved) Track(CornerAt(touch->position));
}

TesterGUI::ScreenCorner TesterGUI::CornerAt(engine::Vec2 position) const {
    const engine::Vec2 share = position / engine::Vec2(engine::Screen::Size());
    // Y grows upwards. With cornerSize 0.2, a touch at 90% of the width and 85% of the height
    // passes both 0.8 limits and is TopRight; at 50% of the height it is None.
    const bool isTop = share.y >= 1 - cornerSize;
    if (!isTop && share.y > cornerSize) return ScreenCorner::None;
    if (share.x <= cornerSize) return isTop ? ScreenCorner::TopLeft : ScreenCorner::BottomLeft;
    if (share.x >= 1 - cornerSize) return isTop ? ScreenCorner::TopRight : ScreenCorner::BottomRight;
    return ScreenCorner::None;
}

void TesterGUI::ResetTracking() {
    inputSequence.clear();
    lastCorner = ScreenCorner::None;
}

void TesterGUI::Track(ScreenCorner corner) {
    // The exchange comes first so that None is stored as well: resting in a corner counts once,
    // but leaving it and coming back counts again.
    if (std::exchange(lastCorner, corner) == corner || corner == ScreenCorner::None || sequenceArray.empty()) return;
    inputSequence.push_back(corner);
    // Keeps a window of the latest corners, so a wrong start does no harm: with the default five
    // codes, DR;UR;DL;UL;DR;UR drops the leading DR and matches.
    if (inputSequence.size() > sequenceArray.size()) inputSequence.erase(inputSequence.begin());
    if (inputSequence != sequenceArray) return;

    ResetTracking();
    if (IsHidden()) {
        Show();
    } else {
        HideTesterGUI();
    }
}

void TesterGUI::Show() {
    overlay = engine::Instantiate(engine::Assets::LoadTemplate("sdk/tester_overlay"), {.parent = &Owner()});
    // The flag is never cleared, so the handlers are added on the first opening and not again on
    // later ones.
    if (!std::exchange(isLoggingEvents, true)) LogSdkEvents();
    ShowDebugger();
}

void TesterGUI::HideTesterGUI() {
    // Emptying the reference first makes IsHidden true at once and turns a repeated call into a
    // no-op, as when OnDisable follows a manual hide.
    if (const auto shown = std::exchange(overlay, nullptr)) shown->Destroy();
}

void TesterGUI::LogSdkEvents() {
    // The handler keeps only the pointer to name, so callers must pass text that outlives it, such
    // as the literals below.
    const auto log = [this](engine::Event<>& event, const char* name) {
        event.Add(this, [name] { engine::Log::Info("TestQNSDK :: {}", name); });
    };
    log(QNSDK::VideoSuccessEvent, "VideoSuccessEvent");
    log(QNSDK::VideoFailEvent, "VideoFailEvent");
    log(QNSDK::VideoCancelEvent, "VideoCancelEvent");
    log(QNSDK::VideoDisplayEvent, "VideoDisplayEvent");
    log(QNSDK::VideoClickEvent, "VideoClickEvent");
    log(QNSDK::InterstitialCloseEvent, "InterstitialCloseEvent");
    log(QNSDK::InterstitialDisplayEvent, "InterstitialDisplayEvent");
    log(QNSDK::InterstitialClickEvent, "InterstitialClickEvent");
    log(QNSDK::InterstitialFailEvent, "InterstitialFailEvent");
    log(QNSDK::BannerDisplayEvent, "BannerDisplayEvent");
}
