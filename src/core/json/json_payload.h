/*
 * Turns objects into JSON request bodies, one class for the framework's web requests and one for
 * the engine's. Both keep the finished text, so later changes to the object do not reach the
 * request.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/json/json.h"
#include "core/web/web_request.h"

namespace Halvenir::Serialization::Json {

inline const std::string MediaType = "application/json";

/// An object as the body of a web request.
class JsonPayload : public Web::IWebRequestPayload {
public:
    template <class T>
    static std::shared_ptr<JsonPayload> CreatePostFromObject(const T& value) {
        return std::make_shared<JsonPayload>(SerializeToString(value));
    }

    // Takes the text as it is, without checking that it is JSON.
    explicit JsonPayload(std::string text) : text(std::move(text)) {}

    std::string Payload() const override { return text; }
    std::optional<std::string> BinaryData() const override { return text; }
    std::string ContentType() const override { return MediaType; }
    std::string DefaultMethod() const override { return "POST"; }
    bool AttachToUri() const override { return false; }

private:
    std::string text;
};

/// An object as the body of one of the engine's requests.
class JsonHttpContent {
public:
    template <class T>
    explicit JsonHttpContent(const T& value) : text(SerializeToString(value)) {}

    void AttachTo(engine::HttpRequest& request) const {
        // The body is replaced but the header is appended, so attaching twice to one request
        // leaves two Content-Type entries.
        request.body = text;
        request.headers.emplace_back("Content-Type", MediaType + "; charset=utf-8");
    }

private:
    std::string text;
};

}  // namespace Halvenir::Serialization::Json
