#pragma once

#include <string>
#include <vector>

#include "engine/reflection/type.h"

namespace plugins {

enum class Answer { Success, Failure, Silence };

/// How a service answers, and after how many real seconds; never within the same frame.
struct AnswerSettings {
    static void Describe(engine::Type<AnswerSettings>& type);

    Answer answer = Answer::Success;
    float delay = 0;
};

enum class AdOutcome { Shows, NoFill, FailsToShow };

/// Who works an ad's controls. All but the player close it by themselves: at its end, at once, or after a click.
enum class Viewer { Player, Watches, Skips, Clicks };

/// How the ads of one format behave. Times are real seconds.
struct AdSettings {
    static void Describe(engine::Type<AdSettings>& type);

    AdOutcome outcome = AdOutcome::Shows;
    Viewer viewer = Viewer::Player;
    float loadDelay = 0;
    /// The countdown of a rewarded ad, and how long `Watches` looks at any ad.
    float duration = 3;
    /// Above 0, the reward is reported that long after the ad has closed.
    float rewardDelay = 0;
    double revenue = 0.01;
};

/// What the device says of itself.
struct DeviceSettings {
    static void Describe(engine::Type<DeviceSettings>& type);

    std::string advertisingId = "00000000-1111-2222-3333-444444444444";
    bool limitsAdTracking = false;
    /// Such as "pt_BR"; empty for the desktop's.
    std::string locale;
    std::string isoCountry = "USA";
    /// It makes the default window a phone of six and a half inches.
    float dotsPerInch = 170;
    std::vector<std::string> installedPackages;
    /// How many of the game's notifications the system holds.
    int scheduledNotifications = 0;
    int displayedNotifications = 0;
};

/// The outcomes and delays of all stand-ins. A stand-in looks here each time that it answers.
struct StandInSettings {
    /// In the data folder. It holds any of these fields, and is read once.
    static constexpr std::string_view FileName = "stand_ins.json";

    static void Describe(engine::Type<StandInSettings>& type);

    /// Those of the running application, for a test to change.
    static StandInSettings& Current();

    /// The start of mediation and of the social plug-in; a failure is a silence.
    AnswerSettings mediation;
    AnswerSettings social;
    AnswerSettings remoteValues;
    AnswerSettings advertisingId;
    AnswerSettings attribution;
    std::string conversionData = R"({"af_status": "Organic"})";
    AdSettings interstitial;
    AdSettings rewarded;
    DeviceSettings device;
    /// Accepts the privacy popup in the player's place, without showing it.
    bool acceptsPrivacyPopup = false;
};

}  // namespace plugins
