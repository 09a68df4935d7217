/*
 * Drives the asset cache against a test server and looks at the files it leaves below the data
 * folder. Start boots the program with a small catalogue, server.On sets the replies, and a test
 * then loads something, waits through Finish or FetchTemporary and checks the status, the
 * picture's width or the files. Restarts between the steps show what was kept on disk rather than
 * in memory, and the server's request count shows whether the cache was used.
 */
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/support/core_test.h"
#include "engine/render/texture.h"
#include "engine/support/test_server.h"
#include "ui/assets/assets_service.h"
#include "ui/assets/cache.h"
#include "ui/assets/types.h"

using namespace Halvenir::Assets;
using Status = AssetsRequestStatusCode;
namespace fs = std::filesystem;

namespace {

class AssetsThreads : public CoreTest {
protected:
    AssetsThreads() { RegisterAssetTypes(); }

    // The text in more follows the last resource, so it must begin with a comma. The cars have no
    // default variant: low comes from the package and high from the server.
    // NothingReachesOutsideTheCache needs the identifier ../saves.db, which leads out of the cache
    // folder.
    void Start(int logoVersion = 1, std::string_view more = "") {
        Boot(fmt::format(R"({{"CoreAssets": {{"serverConfig": {{"url": "{}"}}, "resources": [
            {{"identifier": "logo", "defaultVariant": {{"serverRelativePath": "/old/logo", "requiredVersion": {}}}}},
            {{"identifier": "cars", "variants": [
                {{"identifier": "low", "streamingAssetsPath": "cars.bundle", "resourceName": "cars"}},
                {{"identifier": "high", "serverRelativePath": "cars"}}]}},
            {{"identifier": "../saves.db"}}{}]}}}})",
                         server.Url(), logoVersion, more));
    }

    // The picture passes through made.png, which stays in the data folder. Its width lets a test
    // tell one reply from another.
    std::string Png(int width) const {
        engine::Bitmap(width, 1).SavePng(DataFolder() / "made.png");
        std::ostringstream bytes;
        bytes << std::ifstream(DataFolder() / "made.png").rdbuf();
        return bytes.str();
    }

    // A request that does not end in time fails the test but is still returned, so the caller goes
    // on with an unfinished one.
    template <class Request>
    std::shared_ptr<Request> Finish(std::shared_ptr<Request> request) {
        EXPECT_TRUE(RunUntilOtherThreads([&] { return request->IsDone(); }));
        return request;
    }

    /// 0 when the load fails.
    int LogoWidth() {
        const auto request = Finish(Core::Assets()->LoadTexture("logo"));
        return request->IsSuccessful() ? request->loadedTexture->Width() : 0;
    }

    std::vector<std::string> FilesIn(const std::string& folder) const {
        std::vector<std::string> names;
        // With an error code, a missing folder gives an empty list instead of an exception.
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(DataFolder() / folder, ignored)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename());
        }
        std::ranges::sort(names);
        return names;
    }

    /// Downloads a temporary file from the server, and gives how that ended.
    Status FetchTemporary(const std::string& path) {
        std::optional<Status> status;
        // One generic handler serves both outcomes, so the wait ends on a failure as well.
        const auto end = [&](const auto& request) { status = request->StatusCode(); };
        Core::Assets()->DownloadTemporaryResource(server.Url(path), 1, {.succeeded = end, .failed = end});
        EXPECT_TRUE(RunUntilOtherThreads([&] { return status.has_value(); })) << path;
        return status.value_or(Status::UnknownError);
    }

    /// Sets the time of a temporary file's last use.
    void LastUsed(const std::string& path, std::chrono::hours ago) const {
        const auto file = Core::Assets()->GetCachedTemporaryResourcePath(server.Url(path));
        ASSERT_TRUE(file) << path;
        const auto then = (engine::Time::UtcNow() - ago).ToCalendar().time_since_epoch();
        // The first entry is the access time, which stands for the last use; UTIME_OMIT leaves the
        // modification time as it is.
        const timespec times[] = {{std::chrono::floor<std::chrono::seconds>(then).count(), 0}, {0, UTIME_OMIT}};
        ASSERT_EQ(utimensat(AT_FDCWD, file->c_str(), times, 0), 0);
    }

    TestServer server;
};

TEST_F(AssetsThreads, AResourceIsCachedFoundAfterARestartAndRefreshedByVersion) {
    server.On("/old/logo", {.body = Png(3), .contentType = "image/png"});
    Start();
    EXPECT_EQ(LogoWidth(), 3);
    server.On("/old/logo", {.body = Png(5), .contentType = "image/jpeg"});
    // The server now offers a picture 5 wide, but version 1 is cached, so the restarted program
    // still gives 3 and the request count stays at 1.
    RestartProgram();
    EXPECT_EQ(LogoWidth(), 3);
    EXPECT_EQ(server.Requests().size(), 1U);

    // Requiring version 2 makes the copy stale. The extension follows the content type, so the new
    // file is logo.jpg, and the former .png must be gone.
    Start(2);
    EXPECT_FALSE(Core::Assets()->IsResourceUpToDate("logo"));
    EXPECT_EQ(LogoWidth(), 5);
    EXPECT_THAT(FilesIn("AssetBundles"), testing::ElementsAre("logo.jpg", "logo.meta"));
    Core::Assets()->DeleteCachedResource("logo");
    EXPECT_FALSE(fs::exists(DataFolder() / "AssetBundles"));
}

TEST_F(AssetsThreads, EachFailureSaysSoAndLeavesTheCacheUsable) {
    const std::pair<TestServer::Reply, Status> cases[] = {
        {{.status = 404}, Status::BadWebRequest},
        {{.status = 500}, Status::ServerError},
        {{.body = Png(3), .delivery = TestServer::Delivery::CutMidway}, Status::UnknownError},
        {{.body = "no picture", .contentType = "image/png"}, Status::ResourceLoadFailed},
    };
    Start();
    for (const auto& [reply, status] : cases) {
        server.On("/old/logo", reply);
        const auto request = Finish(Core::Assets()->LoadTexture("logo"));
        EXPECT_EQ(request->StatusCode(), status);
        ExpectError(request->Error());
        // Nothing stays behind, not even the body that arrived whole but is no picture.
        EXPECT_THAT(FilesIn("AssetBundles"), testing::IsEmpty());
    }

    server.On("/old/logo", {.body = Png(3), .contentType = "image/png"});
    // A folder with something in it stands where the picture should go, so the file cannot take
    // that place.
    fs::create_directories(DataFolder() / "AssetBundles/logo.png/blocked");
    EXPECT_EQ(Finish(Core::Assets()->LoadTexture("logo"))->StatusCode(), Status::ResourceSaveFailed);
    ExpectError("Could not create meta file");
    fs::remove_all(DataFolder() / "AssetBundles");

    // The side files are empty, cut short, malformed, or carry a path as the extension. From the
    // second round on, the load also has to recover from what the round before has spoiled.
    for (const char* sideFile : {"", "{\"fileVersion\":1", "{,:}", R"({"fileVersion":1,"fileExtension":"/../../x"})"}) {
        EXPECT_EQ(LogoWidth(), 3);
        std::ofstream(DataFolder() / "AssetBundles/logo.meta") << sideFile;
        RestartProgram();
        EXPECT_FALSE(Core::Assets()->IsResourceUpToDate("logo")) << sideFile;
    }
}

TEST_F(AssetsThreads, NothingReachesOutsideTheCache) {
    Start();
    // This identifier is in the catalogue and is refused for where it leads; the next one is
    // refused because it is not defined.
    EXPECT_THROW(Core::Assets()->DeleteCachedResource("../saves.db"), std::invalid_argument);
    EXPECT_THROW(Core::Assets()->LoadTexture("unknown"), std::invalid_argument);
    // Makes the file that the URL below names, so that the load cannot fail merely for want of it.
    Png(1);
    EXPECT_FALSE(Finish(Core::Assets()->LoadTemporaryTexture("file://" + (DataFolder() / "made.png").string(), 1))
                     ->IsSuccessful());
    ExpectError("Asset request finished with an error");
    EXPECT_EQ(AssetsUtility::GetTemporaryCachePathForUrl(""), "Temp/_371857150");
}

TEST_F(AssetsThreads, AVariantHasOneDownloadWhichCanBeCancelled) {
    // The reply stops halfway, which keeps the download under way until the test cancels it.
    server.On("/cars", {.body = "never whole", .delivery = TestServer::Delivery::StallMidway});
    Start();
    std::vector<Status> endings;
    Core::Assets()->LoadBundle({"cars", "high"},
                               [&](BundleRequest& request) { endings.push_back(request.StatusCode()); });
    EXPECT_EQ(Core::Assets()->LoadBundle({"cars", "high"})->StatusCode(), Status::AlreadyDownloading);

    Core::Assets()->CancelDownload({"cars", "high"});
    ASSERT_TRUE(RunUntilOtherThreads([] { return !Core::Assets()->IsDownloadingResource({"cars", "high"}); }));
    // The callback runs twice for the one request, so a handler must bear a second call. The
    // second status is there once the download has ended, hence the wait above.
    EXPECT_THAT(endings, testing::ElementsAre(Status::ClientClosedRequest, Status::WebRequestCanceled));

    // Left under way, for the end of the program to deal with.
    Core::Assets()->DownloadResource({"cars", "high"});
    Stop();
    ExpectError("Another request is already downloading");
}

TEST_F(AssetsThreads, ABundleComesFromThePackageOrFromMemory) {
    const std::string packed = AssetBundle{"cars", {{"van", "four wheels"}}}.Pack();
    WriteContent("cars.bundle", packed);
    Start();
    // A bare identifier does not say which variant is meant, so the load throws until low is made
    // a default.
    EXPECT_THROW(Core::Assets()->LoadBundle("cars"), std::invalid_argument);
    Core::Assets()->AddDefaultVariant("low");
    const auto first = Finish(Core::Assets()->LoadBundle("cars"));
    ASSERT_TRUE(first->IsSuccessful());
    EXPECT_EQ(*first->bundle->files.Find("van"), "four wheels");
    // There is no Finish here: the bundle is in memory already, and the same object comes back at
    // once.
    EXPECT_EQ(Core::Assets()->LoadBundle("cars")->bundle, first->bundle);
    EXPECT_FALSE(AssetBundle::Unpack(packed.substr(0, packed.size() - 1)));
}

TEST_F(AssetsThreads, StartUpDropsWhatIsUndefinedOrUnusedAndSparesTheOlderLayout) {
    server.On("/clips/video.mp4", {.body = "film", .contentType = "video/mp4"});
    server.On("/old/logo", {.body = Png(3)});
    // The resource old/logo leaves its file where the older layout would keep the logo, whose
    // server path is /old/logo.
    Start(1, R"(, {"identifier": "old/logo", "defaultVariant": {"serverRelativePath": "old/logo"}},
                  {"identifier": "retired.meta.x", "defaultVariant": {"serverRelativePath": "old/logo"}})");
    Finish(Core::Assets()->LoadTexture("retired.meta.x"));
    Finish(Core::Assets()->LoadTexture("old/logo"));
    std::string video;
    const auto keep = [&](const auto& request) { video = request->DestinationPath(); };
    Core::Assets()->DownloadTemporaryResource(server.Url("/clips/video.mp4"), 1, {.succeeded = keep});
    ASSERT_TRUE(RunUntilOtherThreads([&] { return !video.empty(); }));
    EXPECT_THAT(video, testing::MatchesRegex(".*/Temp/video_[0-9]+\\.mp4"));

    Start();
    EXPECT_EQ(Core::Assets()->GetCachedTemporaryResourcePath(server.Url("/clips/video.mp4")), video);
    EXPECT_EQ(LogoWidth(), 3);
    // The three requests are the two pictures and the film, so the logo came from the older file.
    // The retired resource is no longer defined, and its files are gone.
    EXPECT_EQ(server.Requests().size(), 3U);
    EXPECT_THAT(FilesIn("AssetBundles"), testing::ElementsAre("logo", "logo.meta"));

    const auto eightDaysAgo = (engine::Time::UtcNow() - std::chrono::days(8)).ToCalendar().time_since_epoch();
    // The film was kept by the last start. With its last use moved back eight days, the next start
    // drops it.
    const timespec times[] = {{std::chrono::floor<std::chrono::seconds>(eightDaysAgo).count(), 0}, {0, UTIME_OMIT}};
    ASSERT_EQ(utimensat(AT_FDCWD, video.c_str(), times, 0), 0);
    RestartProgram();
    EXPECT_THAT(FilesIn("Temp"), testing::IsEmpty());
}

// A suite name of its own lets a test filter leave out these tests, which move many megabytes.
class AssetsLimitsSlow : public AssetsThreads {};

TEST_F(AssetsLimitsSlow, EachKindOfTemporaryFileHasALimitThatSuitsAPhone) {
    constexpr int MiB = 1 << 20;
    struct Case {
        const char* path;
        TestServer::Reply reply;
        Status status;
    };
    // The sizes lie on both sides of the limits: a video may have 18 MiB but not 21, a picture 4
    // but not 6, even when sent slowly. HTML is refused at 6 although its type has capitals and a
    // charset, and an octet stream is refused at 3 already.
    const Case cases[] = {
        {"/clip.mp4", {.body = std::string(18 * MiB, 'v'), .contentType = "video/mp4"}, Status::Success},
        {"/long.mp4", {.body = std::string(21 * MiB, 'v'), .contentType = "video/mp4"}, Status::UnknownError},
        {"/poster.png", {.body = std::string(4 * MiB, 'p'), .contentType = "image/png"}, Status::Success},
        {"/huge.png", {.body = std::string(6 * MiB, 'p'), .contentType = "image/png"}, Status::UnknownError},
        {"/slow.png",
         {.body = std::string(6 * MiB, 'p'), .contentType = "image/png", .delivery = TestServer::Delivery::Trickle},
         Status::UnknownError},
        {"/page.html",
         {.body = std::string(6 * MiB, 'h'), .contentType = "Text/HTML; charset=utf-8"},
         Status::UnknownError},
        {"/blob", {.body = std::string(3 * MiB, 'b'), .contentType = "application/octet-stream"}, Status::UnknownError},
    };
    Start();
    for (const auto& [path, reply, status] : cases) {
        server.On(path, reply);
        EXPECT_EQ(FetchTemporary(path), status) << path;
    }
    // A kept download is two files, itself and its side file. The refused ones leave no partial
    // file.
    EXPECT_THAT(FilesIn("Temp"),
                testing::UnorderedElementsAre(testing::StartsWith("clip_"), testing::StartsWith("clip_"),
                                              testing::StartsWith("poster_"), testing::StartsWith("poster_")));
}

TEST_F(AssetsLimitsSlow, TheTemporaryFilesStayWithinTheirBudgetAndTheLeastUsedGoFirst) {
    const std::string clip(18 << 20, 'v');
    for (const char* path : {"/a.mp4", "/b.mp4", "/c.mp4", "/d.mp4"})
        server.On(path, {.body = clip, .contentType = "video/mp4"});
    Start();
    // Three clips of 18 MiB make 54 and fit; a fourth would make 72.
    for (const char* path : {"/a.mp4", "/b.mp4", "/c.mp4"}) EXPECT_EQ(FetchTemporary(path), Status::Success);
    // What this run has handed out stays, so there is no room for a fourth.
    EXPECT_EQ(FetchTemporary("/d.mp4"), Status::NoSpaceOnDisk);
    EXPECT_FALSE(Core::Assets()->GetCachedTemporaryResourcePath(server.Url("/d.mp4")));

    // The new run has handed out nothing yet, so the files of the last one can be dropped again.
    RestartProgram();
    LastUsed("/a.mp4", std::chrono::hours(72));
    LastUsed("/b.mp4", std::chrono::hours(72));
    LastUsed("/c.mp4", std::chrono::hours(48));
    // This is served from the cache and renews the use of b, so a is the one that makes room for
    // d.
    EXPECT_EQ(FetchTemporary("/b.mp4"), Status::Success);
    EXPECT_EQ(FetchTemporary("/d.mp4"), Status::Success);
    EXPECT_FALSE(Core::Assets()->GetCachedTemporaryResourcePath(server.Url("/a.mp4")));
    // The first run made four requests, the refused d among them, and the second made one for d; b
    // needed none.
    EXPECT_EQ(server.Requests().size(), 5U);

    // A cache that is over its budget, as an older program may have left it, is brought within it at the start.
    std::ofstream(DataFolder() / "Temp/older_1.mp4") << std::string(12 << 20, 'o');
    std::ofstream(DataFolder() / "Temp/older_1.meta")
        << R"({"fileVersion":1,"mimeType":"video/mp4","fileExtension":".mp4"})";
    RestartProgram();
    EXPECT_FALSE(Core::Assets()->GetCachedTemporaryResourcePath(server.Url("/c.mp4")));
    for (const char* kept : {"/b.mp4", "/d.mp4"})
        EXPECT_TRUE(Core::Assets()->GetCachedTemporaryResourcePath(server.Url(kept))) << kept;
    EXPECT_THAT(FilesIn("Temp"), testing::Contains("older_1.mp4"));
}

}  // namespace
