/*
 * Splits, escapes and joins addresses with libcurl, and hands accepted ones on to be opened.
 * OpenUrl checks an address first, then passes it to the function kept by SetUrlOpener or, while
 * there is none, to a child process. That function and the list of children are shared without a
 * lock, so calls must not overlap between threads.
 */
#include "engine/platform/url.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <vector>

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/runtime/log.h"

namespace engine {

namespace {

using CurlText = std::unique_ptr<char, decltype(&curl_free)>;

constexpr std::array<std::string_view, 4> OpenableSchemes = {"http", "https", "mailto", "market"};

std::function<bool(const std::string&)> urlOpener;

// curl allocates the text, and the owner frees it once the result is copied. With flags of 0 a
// port comes back only where the address spells one out.
std::string PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    curl_url_get(url, part, &text, 0);
    const CurlText owner(text, curl_free);
    return text ? text : "";
}

bool IsOpenable(const std::string& url) {
    const std::size_t colon = url.find(':');
    std::string scheme = url.substr(0, colon);
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Without a colon the scheme is the whole text, so a bare "http" would match the list but for
    // the check against npos.
    return colon != std::string::npos && std::ranges::count(OpenableSchemes, scheme) != 0 &&
           std::ranges::none_of(url, [](unsigned char c) { return std::iscntrl(c) != 0; });
}

bool OpenOnDesktop(std::string url) {
    // An opener may live as long as the browser does, so none is waited for: the next call clears away those that
    // ended.
    static std::vector<pid_t> openers;
    // With WNOHANG, waitpid gives 0 while the child runs. Its id once reaped, or -1 on an error,
    // drops it from the list.
    std::erase_if(openers, [](pid_t opener) { return waitpid(opener, nullptr, WNOHANG) != 0; });

    std::string program = "xdg-open";
    // The address is one argument and no shell reads it, so characters such as & or ; have no
    // effect there.
    const std::array<char*, 3> arguments = {program.data(), url.data(), nullptr};
    pid_t opener = 0;
    if (posix_spawnp(&opener, program.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        Log::Warning("Cannot open '{}': {} could not be started.", url, program);
        return false;
    }
    openers.push_back(opener);
    return true;
}

}  // namespace

std::optional<Url> Url::Parse(const std::string& text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    // The flag admits schemes that curl itself cannot transfer, such as market.
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    return Url{
        .scheme = PartOf(url.get(), CURLUPART_SCHEME),
        .host = PartOf(url.get(), CURLUPART_HOST),
        .port = PartOf(url.get(), CURLUPART_PORT),
        .path = PartOf(url.get(), CURLUPART_PATH),
        .query = PartOf(url.get(), CURLUPART_QUERY),
    };
}

std::string Url::Escape(std::string_view text) {
    // To curl, a length of zero means that it should look for the end itself.
    if (text.empty()) return {};
    return CurlText(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), curl_free).get();
}

std::string Url::Unescape(std::string_view text) {
    if (text.empty()) return {};
    int length = 0;
    const CurlText plain(curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length), curl_free);
    // The explicit length keeps a decoded zero byte: "a%00b" gives three bytes.
    return {plain.get(), static_cast<std::size_t>(length)};
}

std::string Url::ToString() const {
    return scheme + "://" + host + (port.empty() ? "" : ":" + port) + path + (query.empty() ? "" : "?" + query);
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("Refused to open '{}': it is no web, mail or store address.", url);
        return false;
    }
    return urlOpener ? urlOpener(url) : OpenOnDesktop(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener = std::move(opener);
}

}  // namespace engine
