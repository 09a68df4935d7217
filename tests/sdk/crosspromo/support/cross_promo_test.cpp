#include "sdk/crosspromo/support/cross_promo_test.h"

#include "engine/platform/url.h"
#include "sdk/crosspromo/types.h"
#include "ui/assets/types.h"

CrossPromoTest::CrossPromoTest() {
    Halvenir::Assets::RegisterAssetTypes();
    Halvenir::CrossPromo::RegisterCrossPromoTypes();
}

CrossPromoTest::~CrossPromoTest() {
    // The opener is global, so one that a test has set would otherwise outlast it.
    engine::SetUrlOpener({});
}

void CrossPromoTest::StartCampaigns(Edits edits, std::string_view device, plugins::WebViewSettings webViews) {
    for (auto& edit : server->ConfigEdits()) edits.push_back(edit);
    WriteData("stand_ins.json",
              fmt::format(R"({{"device": {{"locale": "pt_BR"{}{}}}}})", device.empty() ? "" : ", ", device));
    Start(edits);
    plugins::WebViewSettings::Current() = webViews;
    Tap("Accept");
}

std::vector<std::string> CrossPromoTest::Bodies(std::string_view path) const {
    std::vector<std::string> bodies;
    for (const auto& request : server->Requests(path)) bodies.push_back(request.body);
    return bodies;
}

void CrossPromoTest::StartAfresh() {
    // The program must stop before its data folder and its server are taken away. Recorded
    // requests go with the old server.
    Stop();
    std::filesystem::remove_all(DataFolder());
    std::filesystem::create_directories(DataFolder());
    server = std::make_unique<CampaignServer>();
}
