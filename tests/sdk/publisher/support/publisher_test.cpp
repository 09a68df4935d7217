/*
 * Records the SDK's ad events by name in the order they are raised, and prepares what a start
 * needs. Local parameters must be set before `StartAds`, which reads them through the program it
 * starts.
 */
#include "sdk/publisher/support/publisher_test.h"

#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/types.h"

using Tarvex::Quenly::QNSDK;

PublisherTest::PublisherTest() {
    Tarvex::Quenly::RegisterPublisherTypes();
    const auto record = [this](engine::Event<>& event, const char* name) {
        // The events are static and outlast the test, so each subscription is tied to `listener`,
        // a member of the fixture.
        event.Add(&listener, [this, name] { adEvents.push_back(name); });
    };
    record(QNSDK::VideoDisplayEvent, "VideoDisplay");
    record(QNSDK::VideoSuccessEvent, "VideoSuccess");
    record(QNSDK::VideoCancelEvent, "VideoCancel");
    record(QNSDK::VideoFailEvent, "VideoFail");
    record(QNSDK::InterstitialDisplayEvent, "InterstitialDisplay");
    record(QNSDK::InterstitialClickEvent, "InterstitialClick");
    record(QNSDK::InterstitialCloseEvent, "InterstitialClose");
    record(QNSDK::InterstitialFailEvent, "InterstitialFail");
}

void PublisherTest::SetLocalParameters(const Edits& parameters) {
    const std::string name = "Android/AndroidConfiguration.plist";
    std::string list = engine::ReadFile(engine::Paths::PackagedContent() / name).value();
    for (const auto& [key, text] : parameters) {
        // Inserted before the first closing tag, so keys keep their order. Texts go in unescaped
        // and must already be valid XML.
        list.insert(list.find("</dict>"), fmt::format("<key>{}</key><string>{}</string>", key, text));
    }
    WriteContent(name, list);
}

void PublisherTest::StartAds() {
    Start();
    QNSDK::StartQNSDK();
    RunFrames(5);
    // Consent given earlier in the same test may leave no popup at a second start.
    if (CanTap("Accept")) Tap("Accept");
    RunFrames(5);
}
