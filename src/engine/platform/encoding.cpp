#include "engine/platform/encoding.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/md5.h>

namespace engine {

namespace {

constexpr std::size_t BytesPerGroup = 3;
constexpr std::size_t DigitsPerGroup = 4;
constexpr std::size_t MaxPadding = 2;
constexpr std::string_view WhiteSpace = " \t\r\n";

const unsigned char* Unsigned(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* Writable(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

bool IsBase64Digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    std::array<unsigned char, MD5_DIGEST_LENGTH> digest{};
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr);
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string ToBase64(std::string_view bytes) {
    std::string text((bytes.size() + BytesPerGroup - 1) / BytesPerGroup * DigitsPerGroup, '\0');
    EVP_EncodeBlock(Writable(text), Unsigned(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    std::ranges::copy_if(text, std::back_inserter(digits),
                         [](char c) { return WhiteSpace.find(c) == WhiteSpace.npos; });

    // OpenSSL takes padding anywhere and decodes it as zeros, so the shape is checked here.
    const auto tail = std::ranges::find_if_not(digits, IsBase64Digit);
    const auto padding = static_cast<std::size_t>(digits.end() - tail);
    if (digits.size() % DigitsPerGroup != 0 || padding > MaxPadding ||
        !std::all_of(tail, digits.end(), [](char c) { return c == '='; })) {
        return std::nullopt;
    }
    std::string bytes(digits.size() / DigitsPerGroup * BytesPerGroup, '\0');
    EVP_DecodeBlock(Writable(bytes), Unsigned(digits), static_cast<int>(digits.size()));
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace engine
