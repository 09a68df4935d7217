/*
 * Turns a bundle into bytes and back with two helpers that mirror each other: Append writes a
 * length and a text, and Take reads them and moves the view on. Pack and Unpack must therefore
 * keep the same order.
 */
#include "ui/assets/asset_bundle.h"

namespace Halvenir::Assets {

namespace {

constexpr std::string_view Signature = "SLB1";
constexpr std::size_t LengthBytes = 4;

void Append(std::string& bytes, std::string_view text) {
    // A text of 258 bytes gets the length bytes 2, 1, 0, 0.
    for (std::size_t index = 0; index < LengthBytes; ++index) bytes += static_cast<char>(text.size() >> (8 * index));
    bytes += text;
}

bool Take(std::string_view& bytes, std::string& text) {
    if (bytes.size() < LengthBytes) return false;
    std::size_t length = 0;
    // Without the unsigned cast a byte of 128 or more could be sign-extended and spoil the higher
    // bits.
    for (std::size_t index = LengthBytes; index-- > 0;) length = length << 8 | static_cast<unsigned char>(bytes[index]);
    // The size check above keeps this subtraction from wrapping.
    if (length > bytes.size() - LengthBytes) return false;
    text = bytes.substr(LengthBytes, length);
    bytes.remove_prefix(LengthBytes + length);
    return true;
}

}  // namespace

std::optional<AssetBundle> AssetBundle::Unpack(std::string_view bytes) {
    if (!bytes.starts_with(Signature)) return std::nullopt;
    bytes.remove_prefix(Signature.size());
    AssetBundle bundle;
    if (!Take(bytes, bundle.name)) return std::nullopt;
    for (std::string fileName; !bytes.empty();) {
        if (!Take(bytes, fileName) || !Take(bytes, bundle.files[fileName])) return std::nullopt;
    }
    return bundle;
}

std::string AssetBundle::Pack() const {
    std::string bytes(Signature);
    Append(bytes, name);
    for (const auto& [fileName, content] : files) {
        Append(bytes, fileName);
        Append(bytes, content);
    }
    return bytes;
}

}  // namespace Halvenir::Assets
