#include "engine/content/content_node.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/runtime/application.h"
#include "sdk/plugins/phone.h"
#include "sdk/plugins/stand_ins/answers.h"
#include "sdk/plugins/stand_ins/device_stand_ins.h"
#include "sdk/plugins/stand_ins/mediation_stand_in.h"
#include "sdk/plugins/stand_ins/reporting_stand_ins.h"

namespace plugins {

namespace {

StandInSettings ReadSettings() {
    StandInSettings settings;
    if (const auto json = engine::ReadFile(engine::Paths::Data() / StandInSettings::FileName)) {
        try {
            // Assigned after both the parsing and the conversion have succeeded, so an error
            // leaves the defaults whole. A missing file leaves them without a message.
            settings = engine::ContentNode::Parse(*json, std::string(StandInSettings::FileName)).As<StandInSettings>();
        } catch (const engine::ContentError& error) {
            engine::Log::Error("The stand-ins keep their defaults: {}", error.what());
        }
    }
    return settings;
}

/// Owns the stand-ins, from their first use to the application's end.
struct DesktopPhone final : engine::System {
    static DesktopPhone& Current() {
        const auto existing = engine::Application::Get<DesktopPhone>();
        return existing ? *existing : engine::Application::Current().AddSystem<DesktopPhone>();
    }

    StandInSettings settings = ReadSettings();
    MediationStandIn mediation;
    AnalyticsStandIn analytics;
    CrashReportsStandIn crashReports;
    AttributionStandIn attribution;
    SocialStandIn social;
    RemoteValuesStandIn remoteValues;
    PrivacyPopupStandIn privacyPopup;
    DeviceStandIn device;
    LocalNotificationsStandIn notifications;
    // Refers to the members above, in the order in which `Phone` declares its fields, so the two
    // lists must change together. A copy of this object would still refer to the first one's
    // members.
    Phone phone{mediation,    analytics,    crashReports, attribution,  social,
                remoteValues, privacyPopup, device,       notifications};
};

}  // namespace

Phone& Phone::Current() {
    return DesktopPhone::Current().phone;
}

StandInSettings& StandInSettings::Current() {
    return DesktopPhone::Current().settings;
}

engine::Task<bool> AwaitAnswer(const AnswerSettings* settings) {
    // Asked anew each frame, so that a test can change its mind while the answer is on its way.
    const double start = engine::Time::RealNow();
    // At least one frame passes even with a delay of 0, so the caller has returned before its
    // answer comes. With a delay of 2, a silence that is lifted after 5 seconds ends on the next
    // frame.
    do {
        co_await engine::NextFrame();
    } while (settings->answer == Answer::Silence || engine::Time::RealNow() < start + settings->delay);
    co_return settings->answer == Answer::Success;
}

}  // namespace plugins
