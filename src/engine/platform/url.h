#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The pieces of an absolute address, still percent-encoded. A piece that the address lacks is empty.
struct Url {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string query;

    /// None when the text is no absolute address.
    static std::optional<Url> Parse(const std::string& text);

    /// Percent-encodes all but letters, digits and "-._~".
    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);

    std::string ToString() const;
};

/// Hands an address to the desktop's browser, mail program or store, and says whether that could be started.
/// Anything but an http, https, mailto or market address is refused: addresses come from servers.
bool OpenUrl(const std::string& url);

/// Sends accepted addresses to a function in place of the desktop; an empty function restores the desktop.
void SetUrlOpener(std::function<bool(const std::string& url)> opener);

}  // namespace engine
