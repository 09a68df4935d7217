#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "sdk/plugins/parameters.h"

namespace Tarvex::Quenly {

/// Starts the attribution plug-in, and tells analytics which campaign brought the player.
class AppsFlyerProvider final : public engine::Component {
public:
    void Initialize(const std::string& appId, const std::string& devKey);

    /// True once the data has come, or the provider has stopped waiting for it.
    bool HasConversionData() const { return hasConversionData; }
    /// Of the last success.
    const std::optional<plugins::Parameters>& ConversionData() const { return conversionData; }

    void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                               const plugins::Parameters& parameters) const;
    void SetUninstallToken(const std::string& token) const;

    /// Raised after a success, a failure and the time-out alike.
    engine::Event<> ReceivedConversionData;

private:
    void OnConversionDataSuccess(const std::string& json);
    void OnConversionDataFail();
    engine::Routine TimeOut();
    void SendAdditionalData();

    std::optional<plugins::Parameters> conversionData;
    bool hasConversionData = false;
};

}  // namespace Tarvex::Quenly
