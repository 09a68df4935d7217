#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "engine/support/test_server.h"

/// Our campaign server on loopback: it answers the queue with one campaign of each unit, serves their files, takes
/// impression events and records everything that it is asked.
class CampaignServer {
public:
    CampaignServer();

    /// What the packaged configuration needs to talk to this server, as edits for `SdkTest::Start`.
    std::vector<std::pair<std::string, std::string>> ConfigEdits() const;
    std::string Url(std::string_view path) const { return server.Url(path); }
    /// The whole answer to the queue, in place of the usual one.
    void AnswerQueue(TestServer::Reply reply) { server.On("/api/queue", std::move(reply)); }
    /// The usual answer to the queue.
    std::string QueueAnswer() const;
    void SetFileDelay(std::chrono::milliseconds delay) { fileDelay = delay; }

    std::vector<TestServer::Request> Requests(std::string_view path) const;
    int MostFilesAtOnce() const { return mostFilesAtOnce; }

    TestServer server;

private:
    void ServeFile(const std::string& path, std::string bytes, std::string contentType);

    std::atomic<std::chrono::milliseconds> fileDelay{std::chrono::milliseconds(0)};
    std::atomic<int> filesAtOnce = 0;
    std::atomic<int> mostFilesAtOnce = 0;
};

/// The bytes of a small PNG picture in one colour.
std::string PicturePng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
/// The bytes of an MP4 file that holds only the header of a video so many seconds long.
std::string VideoHeader(double seconds);
