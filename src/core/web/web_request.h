#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/http.h"
#include "engine/runtime/event.h"

namespace Halvenir::Web {

/// What a web request carries: in its address, or else as its body.
class IWebRequestPayload {
public:
    virtual ~IWebRequestPayload() = default;

    virtual std::string Payload() const = 0;
    virtual std::string ContentType() const = 0;
    virtual std::string DefaultMethod() const = 0;
    virtual bool AttachToUri() const = 0;

    /// Sent as the body in place of the text when there is any.
    virtual std::optional<std::string> BinaryData() const { return std::nullopt; }
};

/// A query string.
class UrlEncodedPayload : public IWebRequestPayload {
public:
    static std::shared_ptr<UrlEncodedPayload> CreateFromDictionary(
        const std::vector<std::pair<std::string, std::string>>& entries);

    std::string Payload() const override { return query; }
    std::string ContentType() const override { return "application/x-www-form-urlencoded"; }
    std::string DefaultMethod() const override { return "GET"; }
    bool AttachToUri() const override { return true; }

private:
    std::string query;
};

/// How a web request ended. The code is the HTTP status, or 0 when there was no answer.
struct WebResponse {
    std::string text;
    std::string message;
    int code = 0;
    bool success = false;
};

/// One HTTP request, sent once. Make it with std::make_shared; its events come on the main thread.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    engine::Event<> Succeeded;
    engine::Event<> Failed;
    engine::Event<> Executed;

    explicit WebRequest(std::string url, const std::shared_ptr<IWebRequestPayload>& payload = nullptr);

    const std::string& Url() const { return url; }

    /// The address with the payload, when that is attached to it.
    const std::string& FullUrl() const { return request.url; }

    const std::string& Method() const { return request.method; }
    void SetMethod(std::string method) { request.method = std::move(method); }
    void SetTimeout(int milliseconds) { request.timeout = std::chrono::milliseconds(milliseconds); }
    void SetAutomaticDecompression(bool isEnabled) { request.decompress = isEnabled; }
    void SetAuthorization(std::string value) { SetHeader("Authorization", std::move(value)); }
    void SetHeader(const std::string& name, std::string value);

    void Send();
    bool IsSent() const { return isSent; }

    /// None until the request has ended.
    const std::optional<WebResponse>& Response() const { return response; }

private:
    void OnAnswered(const engine::HttpResponse& answer);

    std::string url;
    engine::HttpRequest request;
    bool isSent = false;
    std::optional<WebResponse> response;
};

}  // namespace Halvenir::Web
