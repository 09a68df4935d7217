#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// A real HTTP server on loopback, for as long as this lives. A path without an answer gives 404.
class TestServer {
public:
    enum class Security { None, SelfSignedCertificate };

    /// How much of an answer is sent, and how.
    enum class Delivery {
        Whole,
        /// In ten pieces, with a pause before each.
        Trickle,
        /// Half of the body, and then the connection is closed.
        CutMidway,
        /// Half of the body, and then silence.
        StallMidway,
        /// Silence from the start.
        Never,
    };

    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> query;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body = {};
        std::string contentType = "text/plain";
        std::map<std::string, std::string> headers = {};
        Delivery delivery = Delivery::Whole;
        std::chrono::milliseconds pause = std::chrono::milliseconds(20);
    };

    explicit TestServer(Security security = Security::None);
    ~TestServer();

    /// Sets or replaces the answer to a path such as "/api/queue", for any method. A handler runs on a server thread.
    void On(const std::string& path, Reply reply);
    void OnRequest(const std::string& path, std::function<Reply(const Request&)> handler);

    std::string Url(std::string_view path = "/") const;

    /// Everything that has been asked so far, in order.
    std::vector<Request> Requests() const;

private:
    struct Implementation;
    std::unique_ptr<Implementation> implementation;
};
