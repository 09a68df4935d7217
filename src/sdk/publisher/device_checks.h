#pragma once

#include "engine/scene/component.h"

namespace Tarvex::Quenly {

/// Tells in which country the device is.
class DeviceRegionMechanism final : public engine::Component {
public:
    /// From three letters to two, in any case. A code that it does not know gives "US".
    static std::string ConvertISO3ToISO2(std::string_view code);

    std::string GetDeviceLocalization() const;
};

/// Tells which other apps the device has.
class WhitelistMechanism final : public engine::Component {
public:
    static bool HasApp(std::string_view package);
    /// Whether any app of the social network is installed.
    static bool IsFbInstalled();
};

}  // namespace Tarvex::Quenly
