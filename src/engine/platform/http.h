#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/async/task.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// What to ask of an http or https server. Certificates are always verified.
struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaders headers = {};
    std::string body = {};
    bool followRedirects = true;
    /// Offers the server to compress its answer, and unpacks it.
    bool decompress = false;
    /// For the whole transfer; zero is no limit.
    std::chrono::milliseconds timeout = std::chrono::seconds(100);
    /// For a stretch in which no byte moves; zero is no limit.
    std::chrono::milliseconds idleTimeout = {};
    std::uint64_t maxResponseSize = std::uint64_t{16} << 20;
    /// When set, gives the largest body in place of `maxResponseSize` once the answer's media type is known: its
    /// "Content-Type" without parameters, in lower case, or an empty text.
    std::function<std::uint64_t(std::string_view mediaType)> maxResponseSizeFor = {};
    /// When set, the body of a successful answer replaces this file, all or nothing, in place of being kept in memory.
    std::filesystem::path saveTo = {};
};

/// Why a transfer did not run to its end. An answer such as 404 is no error.
enum class HttpError { None, Transport, TimedOut, Cancelled, TooLarge, DiskFull, SaveFailed };

/// How a request ended.
struct HttpResponse {
    HttpError error = HttpError::None;
    std::string errorText;
    /// 0 when the server never answered.
    int status = 0;
    HttpHeaders headers;
    std::string body;
    /// The absolute address of a redirect that was not followed.
    std::string redirectUrl;

    bool HasSuccessStatus() const { return status >= 200 && status <= 299; }
    bool IsSuccess() const { return error == HttpError::None && HasSuccessStatus(); }

    /// The first header of that name, in any letter case.
    std::optional<std::string> Header(std::string_view name) const;
};

/// Sends a request without holding up the frame. Ending the task cancels the transfer.
Task<HttpResponse> Fetch(HttpRequest request);

/// Sends a request and blocks until it ends: for background threads. Progress is the received share of a known length.
HttpResponse FetchBlocking(const HttpRequest& request, const std::stop_token& stop,
                           const std::function<void(float progress)>& onProgress = {});

}  // namespace engine
