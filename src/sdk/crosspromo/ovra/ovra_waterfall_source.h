#pragma once

#include <memory>

#include "sdk/crosspromo/contracts.h"
#include "sdk/crosspromo/ovra/ovra_config.h"
#include "sdk/crosspromo/ovra/wire.h"
#include "sdk/services/consent/consent.h"

namespace Halvenir::CrossPromo::Ovra {

/// Asks our server once per start for the campaigns of the four units, once it is settled whether the advertising
/// identifier may go with the request, and hands each unit's list to its controller.
class OvraWaterfallSource final : public IWaterfallsSource {
public:
    static void Describe(engine::Type<OvraWaterfallSource>& type) { type.Base<IWaterfallsSource>(); }

    /// Throws without the application metadata service.
    void Initialize(AdControllerGetter getAdController) override;
    void Deinitialize() override;
    engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(const std::string& promotedAppId,
                                                                             AdUnit unit,
                                                                             std::uint32_t fidelityType) override;

private:
    void ProcessConsentStatus(Privacy::ConsentStatus status);
    void ConsentServiceOnConsentStatusChanged(Privacy::ConsentType type, Privacy::ConsentStatus status);
    engine::Task<> GetIdfaAndRequestAds();
    void QueryServiceForAds();
    engine::Task<> QueryForAdUnitsQueue(QueuePayload payload);
    void ProcessQueueResponse(const std::string& text);
    /// Gives each element's entry; throws for an element without its assets.
    template <class Element, class Convert>
    void SetWaterfalls(AdUnit unit, const ElementList<Element>& list, std::string_view name, Convert convert);

    AdControllerGetter GetAdController;
    std::shared_ptr<OvraConfigNode> configNode;
    std::string idfa{ZeroIdentifier};
    std::string appId;
};

}  // namespace Halvenir::CrossPromo::Ovra
