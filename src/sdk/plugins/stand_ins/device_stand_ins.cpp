/*
 * Answers for the device, its notifications, the remote values and the privacy popup. The device
 * and the notifications work directly on the shared settings, while the other two run tasks that
 * end in an event or a message. Each of those two keeps a flag that lets one task run at a time
 * and clears it before telling anyone, so a listener can start the next round from its callback.
 */
#include "sdk/plugins/stand_ins/device_stand_ins.h"

#include "engine/content/content_node.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/scene/scenes.h"
#include "sdk/plugins/stand_ins/answers.h"
#include "sdk/plugins/stand_ins/screens.h"
#include "sdk/plugins/texts.h"

namespace plugins {

namespace {

const DeviceSettings& Settings() {
    return StandInSettings::Current().device;
}

enum class Pairs { MayBeNone, AreExpected };

/// A file that is missing, empty or malformed adds nothing. `file` names it in the warning.
void AddPairs(TextMap& values, const std::optional<std::string>& json, const std::string& file, Pairs pairs) {
    if (!json || Trim(*json).empty()) return;
    try {
        const auto record = engine::ContentNode::Parse(*json, file);
        // Throws before any pair is stored, so a file that is no object leaves `values` as it was.
        const auto read = ReadParameters(record);
        if (read.empty() && pairs == Pairs::AreExpected) {
            engine::Log::Warning("{}: there are no remote values, so each keeps the game's default", record.Place());
        }
        // Overwrites what an earlier call stored, so the order of the calls decides which file
        // wins. The number 3 is stored as the text "3".
        for (const auto& [key, value] : read) values[key] = ToText(value);
    } catch (const engine::ContentError& error) {
        engine::Log::Warning("Remote values are left out: {}", error.what());
    }
}

}  // namespace

engine::Task<AdvertisingIdAnswer> DeviceStandIn::FetchAdvertisingId() {
    const bool hasSucceeded = co_await AwaitAnswer(&StandInSettings::Current().advertisingId);
    if (!hasSucceeded) co_return AdvertisingIdAnswer{"", Settings().limitsAdTracking, "The stand-in was told to fail."};
    co_return AdvertisingIdAnswer{Settings().advertisingId, Settings().limitsAdTracking, ""};
}

Locale DeviceStandIn::DefaultLocale() const {
    std::string name = Settings().locale.empty() ? engine::Device::Culture() : Settings().locale;
    std::ranges::replace(name, '-', '_');
    // "de-DE.UTF-8" has become "de_DE.UTF-8" here, is cut to "de_DE" and gives "de" and "DE". A
    // plain "de" has no mark to cut at, so it is taken whole and its country stays empty.
    const std::vector<std::string> parts = Split(name.substr(0, name.find_first_of(".@")), '_');
    return {parts[0], parts.size() > 1 ? parts[1] : ""};
}

std::string DeviceStandIn::IsoCountry() const {
    return Settings().isoCountry;
}

engine::Vec2 DeviceStandIn::DotsPerInch() const {
    return engine::Vec2(Settings().dotsPerInch);
}

bool DeviceStandIn::IsInstalled(std::string_view package) const {
    return std::ranges::count(Settings().installedPackages, package) != 0;
}

void DeviceStandIn::OpenWifiSettings() {
    engine::Log::Info("A phone would open its Wi-Fi settings now.");
}

void LocalNotificationsStandIn::CancelScheduled() {
    StandInSettings::Current().device.scheduledNotifications = 0;
}

void LocalNotificationsStandIn::CancelDisplayed() {
    StandInSettings::Current().device.displayedNotifications = 0;
}

engine::Task<> RemoteValuesStandIn::StartUp() {
    co_await engine::NextFrame();
    Initialized.Raise();
}

void RemoteValuesStandIn::Fetch() {
    // `std::exchange` gives the old value, so a call during a running fetch starts nothing, and
    // the one answer serves both.
    if (!std::exchange(isFetching, true)) Answer();
}

engine::Task<> RemoteValuesStandIn::Answer() {
    const bool hasSucceeded = co_await AwaitAnswer(&StandInSettings::Current().remoteValues);
    isFetching = false;
    if (!hasSucceeded) co_return FetchFailed.Raise();

    TextMap values;
    const std::string packaged = fmt::format("sdk/{}", FileName);
    // The packaged pairs go in first, so that those of the data folder replace them. Packaged a=1
    // and b=2 with an own b=3 give a=1 and b=3. Both files are read again at each fetch.
    AddPairs(values, engine::Paths::ReadContent(packaged), packaged, Pairs::AreExpected);
    const std::filesystem::path own = engine::Paths::Data() / FileName;
    AddPairs(values, engine::ReadFile(own), own.string(), Pairs::MayBeNone);
    FetchSucceeded.Raise(values);
}

void PrivacyPopupStandIn::Show(const PrivacyNotice& notice) {
    // While a popup is up, a further notice is dropped, not queued.
    if (!std::exchange(isShowing, true)) Run(notice);
}

// Takes the notice by value, because the task runs on after the reference given to `Show` may have
// ended.
engine::Task<> PrivacyPopupStandIn::Run(PrivacyNotice notice) {
    engine::Ref<PrivacyScreen> screen;
    if (!StandInSettings::Current().acceptsPrivacyPopup) {
        screen = StandInScreen::Open("privacy_popup").As<PrivacyScreen>();
        screen->SetHoldsGame(holdsGame);
        screen->Fill(notice);
    }
    // With the popup accepted by the settings, `screen` stays null and the loop ends after one
    // frame. Otherwise it lasts until the reference to the screen turns null.
    do {
        co_await engine::NextFrame();
    } while (screen);

    isShowing = false;
    std::string argument;
    // Looked up after the popup has closed, so a receiver created in the meantime is found.
    // Without one, the message is dropped.
    if (const auto receiver = engine::Scenes::FindObject(ReceiverName)) {
        // The argument is passed by its address, so `argument` has to outlive the call.
        receiver->Send(ClosedMessage, {&engine::TypeOf<std::string>(), &argument});
    }
}

}  // namespace plugins
