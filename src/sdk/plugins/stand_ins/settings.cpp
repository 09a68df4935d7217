#include "sdk/plugins/stand_ins/settings.h"

namespace plugins {

void AnswerSettings::Describe(engine::Type<AnswerSettings>& type) {
    type.Field("answer", &AnswerSettings::answer);
    type.Field("delay", &AnswerSettings::delay);
}

// Both the interstitial and the rewarded settings are of this type, so a field added here appears
// under each of them.
void AdSettings::Describe(engine::Type<AdSettings>& type) {
    type.Field("outcome", &AdSettings::outcome);
    type.Field("viewer", &AdSettings::viewer);
    type.Field("loadDelay", &AdSettings::loadDelay);
    type.Field("duration", &AdSettings::duration);
    type.Field("rewardDelay", &AdSettings::rewardDelay);
    type.Field("revenue", &AdSettings::revenue);
}

void DeviceSettings::Describe(engine::Type<DeviceSettings>& type) {
    type.Field("advertisingId", &DeviceSettings::advertisingId);
    type.Field("limitsAdTracking", &DeviceSettings::limitsAdTracking);
    type.Field("locale", &DeviceSettings::locale);
    type.Field("isoCountry", &DeviceSettings::isoCountry);
    type.Field("dotsPerInch", &DeviceSettings::dotsPerInch);
    type.Field("installedPackages", &DeviceSettings::installedPackages);
    type.Field("scheduledNotifications", &DeviceSettings::scheduledNotifications);
    type.Field("displayedNotifications", &DeviceSettings::displayedNotifications);
}

void StandInSettings::Describe(engine::Type<StandInSettings>& type) {
    type.Field("mediation", &StandInSettings::mediation);
    type.Field("social", &StandInSettings::social);
    type.Field("remoteValues", &StandInSettings::remoteValues);
    type.Field("advertisingId", &StandInSettings::advertisingId);
    type.Field("attribution", &StandInSettings::attribution);
    // The value is itself JSON text kept in a string, so its inner quotes must be escaped when it
    // is written within a JSON file.
    type.Field("conversionData", &StandInSettings::conversionData);
    type.Field("interstitial", &StandInSettings::interstitial);
    type.Field("rewarded", &StandInSettings::rewarded);
    type.Field("device", &StandInSettings::device);
    type.Field("acceptsPrivacyPopup", &StandInSettings::acceptsPrivacyPopup);
}

}  // namespace plugins
