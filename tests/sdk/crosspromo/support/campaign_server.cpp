/*
 * Sets up a loopback server whose handlers hand out one another's addresses: the queue's answer
 * names the files and the click address, and all of them lead back here. The files are built in
 * memory, PNG pictures through the engine's bitmap and MP4 headers byte by byte. File replies pass
 * through one handler that holds them for the delay set and tracks how many were in progress
 * together, a peak that `MostFilesAtOnce` reads.
 */
#include "sdk/crosspromo/support/campaign_server.h"

#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "engine/render/texture.h"
#include "engine/support/sandbox.h"

namespace {

constexpr const char* PagePath = "/files/page.html";

// Writes the highest byte first, so `BigEndian(1000, 4)` gives 00 00 03 E8. Bits above the bytes
// asked for are dropped.
std::string BigEndian(std::uint64_t value, int bytes) {
    std::string text;
    for (int index = bytes - 1; index >= 0; --index) text += static_cast<char>(value >> (8 * index) & 0xff);
    return text;
}

// The size in front counts its own four bytes and the four of the type as well as the contents:
// `Box("ftyp", "isom")` is 12 bytes long and says 12.
std::string Box(std::string_view type, const std::string& contents) {
    return BigEndian(8 + contents.size(), 4) + std::string(type) + contents;
}

}  // namespace

std::string PicturePng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    TemporaryFolder folder;
    const auto file = folder.Path() / "picture.png";
    engine::Bitmap(width, height, engine::PackedColor(red, green, blue, 255)).SavePng(file);
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

// `VideoHeader(2)` gives a duration of 2000 at 1000 units a second; a fraction of a unit is cut
// off. The seconds must not be negative, as they are cast to an unsigned number.
std::string VideoHeader(double seconds) {
    constexpr std::uint32_t TimeScale = 1000;
    // The order is fixed by the MP4 format: version, flags, creation time, modification time, time
    // scale, duration. Version 0 is what makes the times and the duration four bytes wide.
    const std::string header = std::string(1, '\0') + std::string(3, '\0') + BigEndian(0, 4) + BigEndian(0, 4) +
                               BigEndian(TimeScale, 4) + BigEndian(static_cast<std::uint64_t>(seconds * TimeScale), 4);
    return Box("ftyp", "isom") + Box("moov", Box("mvhd", header));
}

CampaignServer::CampaignServer() {
    ServeFile(PagePath, "<html><body><script>window.close()</script><img src=\"$asset_path_0$\"></body></html>",
              "text/html");
    ServeFile("/files/banner.png", PicturePng(320, 50, 224, 128, 48), "image/png");
    ServeFile("/files/wide_banner.png", PicturePng(728, 90, 224, 128, 48), "image/png");
    ServeFile("/files/interstitial.png", PicturePng(600, 600, 48, 160, 224), "image/png");
    ServeFile("/files/rewarded.mp4", VideoHeader(2), "video/mp4");
    ServeFile("/files/square_1.mp4", VideoHeader(1), "video/mp4");
    ServeFile("/files/square_2.mp4", VideoHeader(1), "video/mp4");
    server.On("/api/queue", {.body = QueueAnswer(), .contentType = "application/json"});
    server.On("/api/event", {.status = 201});
    server.On("/click", {.status = 302,
                         .headers = {{"Location", "https://play.google.com/store/apps/details?id=com.example.rally"}}});
}

std::string CampaignServer::QueueAnswer() const {
    const auto element = [this](std::string_view id, std::string_view assets) {
        // To fmt a doubled brace is a literal one, so the run of braces around `{2}` wraps the
        // assets in an object and then closes the element.
        return fmt::format(
            R"({{"app_id": "{0}", "app_store_product_page_id": "", "alternative_click_url": "", "app_name": "Game {0}",)"
            R"( "click_url": "{1}", "impression_url": "", "app_type": "game", "assets": {{{2}}}}})",
            id, Url("/click"), assets);
    };
    const std::string page = fmt::format(R"("html": "{}")", Url(PagePath));
    // The interstitial names a PNG under "video" and the rewarded unit an MP4, so the key does not
    // tell the kind of file.
    return fmt::format(
        R"({{"app": "com.example.scrapline", "ad_units": {{"banner": [{}], "interstitial": [{}], "rewarded": [{}],)"
        R"( "video": [{}, {}]}}}})",
        element("com.example.banner", fmt::format(R"("standard": "{}", "ipad": "{}")", Url("/files/banner.png"),
                                                  Url("/files/wide_banner.png"))),
        element("com.example.rally", page + fmt::format(R"(, "video": "{}")", Url("/files/interstitial.png"))),
        element("com.example.derby", page + fmt::format(R"(, "video": "{}")", Url("/files/rewarded.mp4"))),
        element("com.example.square1", fmt::format(R"("video": "{}")", Url("/files/square_1.mp4"))),
        element("com.example.square2", fmt::format(R"("video": "{}")", Url("/files/square_2.mp4"))));
}

std::vector<std::pair<std::string, std::string>> CampaignServer::ConfigEdits() const {
    // The page's address stands before the bare root, which is its beginning: replaced in this
    // order, it is still whole when its own edit is applied.
    std::vector<std::pair<std::string, std::string>> edits = {{"http://127.0.0.1:9/test/banner.html", Url(PagePath)},
                                                              {"http://127.0.0.1:9/", Url("/")}};
    for (const char* unit : {"Banners", "EmbeddedSquare", "Interstitials", "Rewarded"}) {
        edits.emplace_back(fmt::format(R"("queryFor{}": false)", unit), fmt::format(R"("queryFor{}": true)", unit));
    }
    return edits;
}

std::vector<TestServer::Request> CampaignServer::Requests(std::string_view path) const {
    std::vector<TestServer::Request> found;
    for (auto& request : server.Requests()) {
        if (request.path == path) found.push_back(request);
    }
    return found;
}

void CampaignServer::ServeFile(const std::string& path, std::string bytes, std::string contentType) {
    server.OnRequest(path, [this, bytes = std::move(bytes), contentType = std::move(contentType)](const auto&) {
        const int now = ++filesAtOnce;
        // Raises the peak without a lock. A failed exchange reloads `most`, so with `now` at 3 the
        // loop ends either when 3 is stored or when another thread has already stored 3 or more.
        for (int most = mostFilesAtOnce; now > most && !mostFilesAtOnce.compare_exchange_weak(most, now);) {
        }
        // The wait lies between counting up and counting down, so that requests which overlap are
        // counted together.
        std::this_thread::sleep_for(fileDelay.load());
        --filesAtOnce;
        return TestServer::Reply{.body = bytes, .contentType = contentType};
    });
}
