#pragma once

#include "sdk/crosspromo/contracts.h"
#include "sdk/crosspromo/ovra/wire.h"
#include "sdk/services/consent/consent.h"

namespace Halvenir::CrossPromo::Ovra {

/// Tells our server of every shown campaign that has no tracking address of its own, unless analytics consent is
/// denied; the advertising identifier goes along only with its consent. An event is sent once, whatever comes of it.
class OvraImpressionTarget final : public IImpressionTarget {
public:
    static void Describe(engine::Type<OvraImpressionTarget>& type) { type.Base<IImpressionTarget>(); }

    int Priority() const override { return -10; }
    void Initialize() override;
    void Deinitialize() override;
    engine::Task<bool> ExecuteImpression(AdUnit unit, DisplayedAdInfo info) override;

private:
    void ConsentServiceOnConsentStatusChanged(Privacy::ConsentType type, Privacy::ConsentStatus status);
    engine::Task<> RequestAdvertisingIdentifier();
    engine::Task<> SendRequest(EventPayload payload, std::string sentIdentifier);

    std::string idfa{ZeroIdentifier};
    std::string appId;
};

}  // namespace Halvenir::CrossPromo::Ovra
