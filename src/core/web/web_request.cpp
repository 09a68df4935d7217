#include "core/web/web_request.h"

#include <strings.h>

#include "core/host/thread_utility.h"
#include "core/log.h"
#include "engine/platform/background.h"
#include "engine/platform/url.h"

namespace Halvenir::Web {

std::shared_ptr<UrlEncodedPayload> UrlEncodedPayload::CreateFromDictionary(
    const std::vector<std::pair<std::string, std::string>>& entries) {
    auto payload = std::make_shared<UrlEncodedPayload>();
    payload->query = "?";
    std::string_view separator;
    for (const auto& [key, value] : entries) {
        payload->query += std::exchange(separator, "&");
        payload->query += engine::Url::Escape(key) + "=" + engine::Url::Escape(value);
    }
    return payload;
}

WebRequest::WebRequest(std::string url, const std::shared_ptr<IWebRequestPayload>& payload)
    : url(url), request{.url = std::move(url)} {
    if (!payload) return;
    SetMethod(payload->DefaultMethod());
    SetHeader("Content-Type", payload->ContentType());
    if (payload->AttachToUri()) {
        request.url += payload->Payload();
    } else {
        request.body = payload->BinaryData().value_or(payload->Payload());
    }
}

void WebRequest::SetHeader(const std::string& name, std::string value) {
    std::erase_if(request.headers,
                  [&](const auto& header) { return strcasecmp(header.first.c_str(), name.c_str()) == 0; });
    request.headers.emplace_back(name, std::move(value));
}

void WebRequest::Send() {
    if (std::exchange(isSent, true)) return;
    engine::Background::Run([self = shared_from_this(), request = request](const std::stop_token& stop) mutable {
        engine::HttpResponse answer = engine::FetchBlocking(request, stop);
        Utility::ThreadUtility::ExecuteOnMainThread(
            [self = std::move(self), answer = std::move(answer)] { self->OnAnswered(answer); });
    });
}

void WebRequest::OnAnswered(const engine::HttpResponse& answer) {
    if (answer.error == engine::HttpError::Transport) {
        Log::ErrorFormat("Unhandled exception with request ({0})\n{1}", url, answer.errorText);
    }
    response = {.text = answer.body, .message = answer.errorText, .code = answer.status, .success = answer.IsSuccess()};
    (response->success ? Succeeded : Failed).Raise();
    Executed.Raise();
}

}  // namespace Halvenir::Web
