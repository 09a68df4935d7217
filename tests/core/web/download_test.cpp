/*
 * Runs downloads and web requests against a local test server, with real files and other threads.
 * The fixture boots the core, puts an old file at the target and records the request's signals in
 * order, so a test can check both what was reported and what is on disk. Tests choose how the
 * server delivers its reply, run frames until the request ends, and compare status, signals and
 * file.
 */
#include "core/json/json_payload.h"
#include "core/support/core_test.h"
#include "core/web/file_download_request.h"
#include "core/web/web_request.h"
#include "engine/platform/files.h"
#include "engine/support/full_disk.h"
#include "engine/support/test_server.h"

namespace {

using namespace Halvenir::Web;
using namespace std::chrono_literals;
using Code = FileDownloaderStatusCode;
using Delivery = TestServer::Delivery;
using Halvenir::Utility::TargetDirectory;
using testing::ElementsAre;

const std::string NewFile(100'000, 'n');

class DownloadThreadsTest : public CoreTest {
protected:
    void SetUp() override {
        Boot();
        // The write returns an error value, so false means success.
        ASSERT_FALSE(engine::WriteFileAtomically(Target(), "old"));
    }

    std::filesystem::path Target() const { return DataFolder() / "downloads/file"; }

    void Start(TestServer::Reply reply, int timeout = 0) {
        server.On("/file", std::move(reply));
        // Cleared before the signals are connected, so that a test may call `Start` several times
        // and judge each request alone.
        endings.clear();
        request = std::make_shared<FileDownloadRequest>(server.Url("/file"), Target(), timeout);
        request->SetOverwriteIfExists(true);
        // The handlers are attached before the start, so even an ending reported at once is
        // recorded.
        request->Succeded.AddUnowned([this] { endings.emplace_back("succeeded"); });
        request->Failed.AddUnowned([this] { endings.emplace_back("failed"); });
        request->Executed.AddUnowned([this] { endings.emplace_back("executed"); });
        request->StartDownload();
    }

    void AwaitTheEnd() {
        RunUntilOtherThreads([this] { return request->IsCompleted(); });
        // Further frames give a wrongly repeated signal the chance to appear before `endings` is
        // compared.
        RunFrames(3);
    }

    /// It ended once, and left the old file and nothing else.
    void ExpectFailure(Code code) {
        AwaitTheEnd();
        EXPECT_EQ(request->StatusCode(), code) << request->Error();
        EXPECT_THAT(endings, ElementsAre("failed", "executed"));
        EXPECT_EQ(engine::ReadFile(Target()), "old");
        // A partial file left beside the target would make this 2.
        EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(Target().parent_path())), 1);
    }

    TestServer server;
    std::shared_ptr<FileDownloadRequest> request;
    std::vector<std::string> endings;
};

TEST_F(DownloadThreadsTest, ASlowButSteadyDownloadOutlastsItsTimeoutAndReplacesTheFile) {
    // The body arrives in pieces with pauses of 70 ms, well below the timeout, so the timeout must
    // measure silence and not the whole duration.
    Start({.body = NewFile, .contentType = "image/png", .delivery = Delivery::Trickle, .pause = 70ms}, 1);
    std::vector<float> progress;
    request->DownloadProgressChangedTo.AddUnowned([&](float share) { progress.push_back(share); });
    AwaitTheEnd();

    EXPECT_THAT(endings, ElementsAre("succeeded", "executed"));
    // Comparing inside `EXPECT_TRUE` keeps two strings of 100,000 characters out of a failure
    // message.
    EXPECT_TRUE(engine::ReadFile(Target()) == NewFile);
    EXPECT_EQ(request->ResponseHeader("Content-Type"), "image/png");
    ASSERT_GT(progress.size(), 1U);
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    EXPECT_EQ(progress.back(), 1.0f);
}

// The old file must survive all three failures in a row, since nothing rewrites it between them.
// An error page has a body, yet it must not be saved as the file.
TEST_F(DownloadThreadsTest, ErrorPagesAndCutConnectionsNeverReachTheFile) {
    Start({.status = 404, .body = "no such file"});
    ExpectFailure(Code::BadWebRequest);
    Start({.status = 503});
    ExpectFailure(Code::ServerError);
    Start({.body = NewFile, .delivery = Delivery::CutMidway});
    ExpectFailure(Code::UnknownError);
}

TEST_F(DownloadThreadsTest, AStalledDownloadTimesOut) {
    Start({.body = NewFile, .delivery = Delivery::StallMidway}, 1);
    ExpectFailure(Code::Timeout);
    EXPECT_EQ(request->Error(), "Request timed out.");
}

TEST_F(DownloadThreadsTest, CancellingMidwayEndsItOnce) {
    Start({.body = NewFile, .delivery = Delivery::StallMidway});
    // Waiting for some progress makes sure that the transfer is under way when it is cancelled.
    ASSERT_TRUE(RunUntilOtherThreads([this] { return request->DownloadProgress() > 0; }));
    request->CancelDownload();
    // Neither a second cancel nor a new start may revive the request or add a signal; the expected
    // list still holds one "failed" and one "executed".
    request->CancelDownload();
    request->StartDownload();
    ExpectFailure(Code::WebRequestCanceled);
}

TEST_F(DownloadThreadsTest, AFullDiskIsNamed) {
    {
        // The inner block keeps the disk full until the request has ended. The checks follow after
        // it is released, and waiting again on a completed request does no harm.
        const FullDisk disk(1000);
        Start({.body = NewFile});
        AwaitTheEnd();
    }
    ExpectFailure(Code::NoSpaceOnDisk);
    ExpectError("disk is full");
}

TEST_F(DownloadThreadsTest, BadTargetsAreRefusedBeforeAnythingIsAsked) {
    const auto codeOf = [](const std::shared_ptr<FileDownloadRequest>& refused) {
        refused->StartDownload();
        // The status is read straight after the start, without running a frame, so the refusal
        // must come synchronously.
        return refused->StatusCode();
    };
    // Overwriting is not switched on here, and `SetUp` has already created the target.
    EXPECT_EQ(codeOf(std::make_shared<FileDownloadRequest>(server.Url("/file"), Target())), Code::FileAlreadyExist);
    // These addresses end in nothing that can serve as a file name.
    for (const char* path : {"/a/", "/a/.", "/a/.."}) {
        EXPECT_EQ(codeOf(std::make_shared<FileDownloadRequest>(server.Url(path), TargetDirectory::Cache)),
                  Code::FileSaveFailed);
    }
    EXPECT_THAT(server.Requests(), testing::IsEmpty());
}

TEST_F(DownloadThreadsTest, QuittingMidwayDropsTheDownload) {
    Start({.body = NewFile, .delivery = Delivery::StallMidway});
    ASSERT_TRUE(RunUntilOtherThreads([this] { return request->DownloadProgress() > 0; }));
    // The test gives up its own reference, so the weak pointer expires only if the core lets go of
    // the request too.
    const std::weak_ptr<FileDownloadRequest> watched = std::exchange(request, nullptr);
    RestartProgram();
    EXPECT_TRUE(watched.expired());
    // Quitting is silent: neither failure nor completion is signalled.
    EXPECT_THAT(endings, testing::IsEmpty());
    EXPECT_EQ(engine::ReadFile(Target()), "old");
}

TEST_F(DownloadThreadsTest, AWebRequestCarriesItsQueryAndHeaders) {
    server.On("/scores", {.body = "42"});
    const auto web = std::make_shared<WebRequest>(
        server.Url("/scores"), UrlEncodedPayload::CreateFromDictionary({{"a b", "c&d"}, {"e", "f"}}));
    web->SetAuthorization("Bearer token");
    bool hasSucceeded = false;
    web->Succeeded.AddUnowned([&] { hasSucceeded = true; });
    web->Send();
    ASSERT_TRUE(RunUntilOtherThreads([&] { return web->Response().has_value(); }));

    EXPECT_TRUE(hasSucceeded);
    EXPECT_EQ(web->Response()->text, "42");
    // The blank and the "&" must be escaped on the way, or the server would see other pairs.
    EXPECT_THAT(server.Requests().at(0).query, ElementsAre(testing::Pair("a b", "c&d"), testing::Pair("e", "f")));
    EXPECT_EQ(server.Requests().at(0).headers.at("Authorization"), "Bearer token");
}

TEST_F(DownloadThreadsTest, AJsonPayloadIsPostedAndARefusalIsAFailure) {
    using Halvenir::Serialization::Json::JsonPayload;
    server.On("/scores", {.status = 503});
    const auto web =
        std::make_shared<WebRequest>(server.Url("/scores"), JsonPayload::CreatePostFromObject(std::vector{4, 2}));
    bool hasFailed = false;
    web->Failed.AddUnowned([&] { hasFailed = true; });
    web->Send();
    ASSERT_TRUE(RunUntilOtherThreads([&] { return hasFailed; }));

    const TestServer::Request request = server.Requests().at(0);
    EXPECT_EQ(request.method + " " + request.body, "POST [4,2]");
    EXPECT_EQ(request.headers.at("Content-Type"), "application/json");
    // The response stays readable after a failure, with the server's code in it.
    EXPECT_EQ(web->Response()->code, 503);
}

}  // namespace
