/*
 * Turns bytes into MD5 hex digits and into Base64 and back, with OpenSSL doing the conversion.
 * Each Base64 result is sized beforehand, because OpenSSL writes straight into the string and
 * knows nothing of its length.
 */
#include "engine/platform/encoding.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

namespace engine {

namespace {

constexpr std::size_t BytesPerGroup = 3;
constexpr std::size_t DigitsPerGroup = 4;
constexpr std::size_t MaxPadding = 2;
constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

const unsigned char* Unsigned(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Writable(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

/// By byte. Comparing with the ranges would take longer than the decoding, since the branches cannot be predicted.
constexpr auto IsDigit = [] {
    std::array<bool, 256> table{};
    for (const unsigned char digit : Digits) table[digit] = true;
    return table;
}();

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    std::array<unsigned char, MD5_DIGEST_LENGTH> digest{};
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string ToBase64(std::string_view bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 digits. The zero that OpenSSL
    // adds after them lands on the string's own terminator.
    std::string text((bytes.size() + BytesPerGroup - 1) / BytesPerGroup * DigitsPerGroup, '\0');
    EVP_EncodeBlock(Writable(text), Unsigned(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

    // OpenSSL takes padding anywhere and decodes it as zeros, so the shape is checked here.
    const auto tail = std::ranges::find_if_not(digits, [](unsigned char c) { return IsDigit[c]; });
    // Everything from the first character that is no digit counts as padding: 2 for "QQ==". "QQ=A"
    // also gives 2, but fails the test for equals signs.
    const auto padding = static_cast<std::size_t>(digits.end() - tail);
    if (digits.size() % DigitsPerGroup != 0 || padding > MaxPadding ||
        !std::all_of(tail, digits.end(), [](char c) { return c == '='; })) {
        return std::nullopt;
    }
    std::string bytes(digits.size() / DigitsPerGroup * BytesPerGroup, '\0');
    EVP_DecodeBlock(Writable(bytes), Unsigned(digits), static_cast<int>(digits.size()));
    // OpenSSL decodes "QQ==" to 3 bytes, the last 2 of them zeros for the padding, so 1 remains.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace engine
