#pragma once

#include <memory>

#include "sdk/crosspromo/cross_promo_service.h"
#include "sdk/crosspromo/support/campaign_server.h"
#include "sdk/plugins/web_views/web_view_stand_in.h"
#include "sdk/services/support/sdk_test.h"

/// The fixture of tests that need cross-promotion and the SDK's services, with a campaign server on loopback.
class CrossPromoTest : public SdkTest {
protected:
    CrossPromoTest();
    ~CrossPromoTest() override;

    /// Starts on the packaged configuration pointed at the server, and accepts the privacy popup. The device's settings
    /// are members of the stand-ins' JSON object "device".
    void StartCampaigns(Edits edits = {}, std::string_view device = {}, plugins::WebViewSettings webViews = {});

    static std::shared_ptr<Halvenir::CrossPromo::CrossPromoService> Service() {
        return Halvenir::CrossPromo::CrossPromoService::Current();
    }

    /// Waits for the unit's first campaign to be ready, and takes an ad of it.
    template <class Ad>
    std::shared_ptr<Ad> ReadyAd() {
        std::shared_ptr<Ad> ad;
        EXPECT_TRUE(RunUntilOtherThreads([&] { return (ad = Service()->GetAd<Ad>()) != nullptr; }));
        return ad;
    }

    /// Of the requests to the path, in order.
    std::vector<std::string> Bodies(std::string_view path) const;

    /// Stops, and begins again as a new player with a new server.
    void StartAfresh();

    std::unique_ptr<CampaignServer> server = std::make_unique<CampaignServer>();
};
