/*
 * Checks fetching over HTTP against a server inside the test, and the parsing, escaping and
 * opening of addresses. An HTTP test registers answers by path, sends a request and waits for its
 * task, then compares the response with what the server recorded. The address tests need no
 * server, but some replace process-wide state, the opener or PATH, and must put it back.
 */
#include "engine/platform/http.h"

#include <sys/wait.h>

#include "engine/platform/files.h"
#include "engine/platform/url.h"
#include "engine/support/engine_test.h"
#include "engine/support/test_server.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpError;
using engine::HttpResponse;
using Delivery = TestServer::Delivery;

class HttpThreadsTest : public EngineTest {
protected:
    HttpResponse Send(engine::HttpRequest request) {
        const auto task = engine::Fetch(std::move(request));
        // A fatal assertion cannot stand in a function that returns a value, so a wait that runs
        // out is only noted here and the result is read all the same.
        EXPECT_TRUE(RunUntilOtherThreads([&] { return task.IsDone(); }));
        return task.Result();
    }

    TestServer server;
};

TEST_F(HttpThreadsTest, PostsABodyAndReadsTheAnswer) {
    server.On("/queue", {.status = 201, .body = "thanks", .headers = {{"X-Reply", "yes"}}});
    const HttpResponse response = Send({.url = server.Url("/queue"),
                                        .method = "POST",
                                        .headers = {{"Content-Type", "application/json"}},
                                        .body = "{}"});

    EXPECT_TRUE(response.IsSuccess());
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "thanks");
    // Registered as "X-Reply": the lookup must ignore case.
    EXPECT_EQ(response.Header("x-reply"), "yes");
    const TestServer::Request seen = server.Requests().at(0);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "{}");
    EXPECT_EQ(seen.headers.at("Content-Type"), "application/json");
}

TEST_F(HttpThreadsTest, FollowsARedirectOnlyWhenAsked) {
    // The target is relative, so the client has to resolve it against the address it asked; the
    // unfollowed response below must carry the full one.
    server.On("/old", {.status = 302, .body = "moved", .headers = {{"Location", "/new"}}});
    server.On("/new", {.body = "here"});
    EXPECT_EQ(Send({.url = server.Url("/old")}).body, "here");

    const HttpResponse unfollowed = Send({.url = server.Url("/old"), .followRedirects = false});
    EXPECT_EQ(unfollowed.status, 302);
    EXPECT_EQ(unfollowed.redirectUrl, server.Url("/new"));
}

TEST_F(HttpThreadsTest, NamesEachWayOfFailing) {
    const TestServer impostor(TestServer::Security::SelfSignedCertificate);
    server.On("/silent", {.delivery = Delivery::Never});
    server.On("/big", {.body = std::string(2000, 'x')});
    server.On("/local", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
    server.On("/loop", {.status = 302, .headers = {{"Location", "/loop"}}});

    EXPECT_EQ(Send({.url = server.Url("/silent"), .timeout = 100ms}).error, HttpError::TimedOut);
    EXPECT_EQ(Send({.url = server.Url("/big"), .maxResponseSize = 1000}).error, HttpError::TooLarge);
    // Sent as it stands, the line break in the value would start a second header, "C: d".
    EXPECT_EQ(Send({.url = server.Url("/big"), .headers = {{"A", "b\r\nC: d"}}}).error, HttpError::Transport);
    for (const std::string& url :
         {server.Url("/local"), server.Url("/loop"), std::string("file:///etc/passwd"), std::string()}) {
        EXPECT_EQ(Send({.url = url}).error, HttpError::Transport) << url;
    }
    EXPECT_THAT(Send({.url = impostor.Url()}).errorText, testing::HasSubstr("certificate"));
    // The certificate is refused during the handshake, before any request is sent.
    EXPECT_THAT(impostor.Requests(), testing::IsEmpty());
}

TEST_F(HttpThreadsTest, NeitherFramesNorTheEndWaitForASilentServer) {
    server.On("/silent", {.delivery = Delivery::Never});
    const auto task = engine::Fetch({.url = server.Url("/silent"), .timeout = {}});
    // Without this wait the fetch might not have reached the server yet, and the frames and the
    // stop would prove nothing about a pending answer.
    ASSERT_TRUE(RunUntilOtherThreads([&] { return !server.Requests().empty(); }));
    RunFrames(10);
    EXPECT_FALSE(task.IsDone());
    Stop();
}

TEST(UrlTest, SplitsAndEscapes) {
    auto url = engine::Url::Parse("https://example.com:8080/a/b?id=x%20y").value();
    EXPECT_EQ(url.host, "example.com");
    url.path = "/api/queue";
    EXPECT_EQ(url.ToString(), "https://example.com:8080/api/queue?id=x%20y");
    EXPECT_FALSE(engine::Url::Parse("no address"));
    // In UTF-8 "ä" is the two bytes C3 A4, and each is escaped by itself.
    EXPECT_EQ(engine::Url::Escape("a b&ä~"), "a%20b%26%C3%A4~");
    EXPECT_EQ(engine::Url::Unescape("a%20b%26%C3%A4~"), "a b&ä~");
}

TEST(UrlTest, OpensOnlyWebMailAndStoreAddresses) {
    const LogCapture log;
    std::vector<std::string> opened;
    // The comma drops the empty result of push_back and returns true, which reports the address as
    // opened.
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    for (const char* url :
         {"HTTPS://a.example", "file:///etc/passwd", "--help", "/bin/sh", "http://a\nb", "market://x", ""}) {
        engine::OpenUrl(url);
    }
    // The opener refers to the local vector, so it must be gone before the test ends.
    engine::SetUrlOpener({});
    EXPECT_THAT(opened, testing::ElementsAre("HTTPS://a.example", "market://x"));
}

TEST(UrlTest, TheDesktopGetsTheAddressAsOneArgument) {
    const TemporaryFolder folder;
    // Writes each argument followed by a bar, so an address split at its spaces would show more
    // than one bar.
    folder.Write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.arguments\"\n");
    std::filesystem::permissions(folder.Path() / "xdg-open", std::filesystem::perms::owner_all);
    // Copied, because setenv may invalidate what getenv returned.
    const std::string formerPath = getenv("PATH");
    setenv("PATH", folder.Path().c_str(), 1);
    const std::string url = "https://a.example/?q=$(exit); b 'c'";
    const bool hasOpened = engine::OpenUrl(url);
    setenv("PATH", formerPath.c_str(), 1);

    ASSERT_TRUE(hasOpened);
    // The script runs as a child; its output is complete only once it has ended.
    wait(nullptr);
    EXPECT_EQ(engine::ReadFile(folder.Path() / "xdg-open.arguments"), url + "|");
}

}  // namespace
