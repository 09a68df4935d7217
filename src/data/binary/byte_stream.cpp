#include "data/binary/byte_stream.h"

#include <utility>

#include <fmt/format.h>

#include "data/binary/binary_errors.h"

namespace Kestrow::Serialization {
namespace {

constexpr int GroupBits = 7;
constexpr std::uint8_t MoreGroups = 0x80;
constexpr int MaxLengthBits = 32;

}  // namespace

void ByteWriter::WriteNumber(std::int32_t value) {
    if (value == 0) {
        WriteByte(0);
    } else if (std::in_range<std::uint8_t>(value)) {
        WriteByte(sizeof(std::uint8_t));
        WriteByte(static_cast<std::uint8_t>(value));
    } else if (std::in_range<std::int16_t>(value)) {
        WriteByte(sizeof(std::int16_t));
        WriteFixed(static_cast<std::int16_t>(value));
    } else {
        WriteByte(sizeof value);
        WriteFixed(value);
    }
}

void ByteWriter::WriteText(std::string_view text) {
    size_t length = text.size();
    for (; length >= MoreGroups; length >>= GroupBits) WriteByte(static_cast<std::uint8_t>(length | MoreGroups));
    WriteByte(static_cast<std::uint8_t>(length));
    WriteRaw(text);
}

void ByteWriter::WriteHeaderText(std::string_view text) {
    WriteByte(!text.empty());
    if (!text.empty()) WriteText(text);
}

std::int32_t ByteReader::ReadNumber() {
    switch (ReadByte()) {
        case 0: return 0;
        case sizeof(std::uint8_t): return ReadByte();
        case sizeof(std::int16_t): return ReadFixed<std::int16_t>();
        default: return ReadFixed<std::int32_t>();
    }
}

size_t ByteReader::ReadCount(size_t leastSize) {
    const std::int32_t count = ReadNumber();
    if (count < 0 || static_cast<size_t>(count) > rest.size() / leastSize) {
        throw DeserializingException(fmt::format("A count of {0} does not fit into {1} bytes.", count, rest.size()));
    }
    return static_cast<size_t>(count);
}

std::string_view ByteReader::ReadText() {
    size_t length = 0;
    for (int shift = 0; shift < MaxLengthBits; shift += GroupBits) {
        const std::uint8_t group = ReadByte();
        length |= static_cast<size_t>(group & ~MoreGroups) << shift;
        if (group < MoreGroups) return ReadRaw(length);
    }
    throw DeserializingException("The length of a text is malformed.");
}

std::string_view ByteReader::ReadHeaderText() {
    return ReadByte() != 0 ? ReadText() : std::string_view();
}

void ByteReader::FailAtEnd() {
    throw DeserializingException("The image ends early.");
}

}  // namespace Kestrow::Serialization
