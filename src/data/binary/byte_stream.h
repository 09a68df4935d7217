#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Kestrow::Serialization {

static_assert(std::endian::native == std::endian::little, "Numbers are stored as they lie in memory.");

/// Writes the basic encodings of an image.
class ByteWriter {
public:
    template <class Number>
    void WriteFixed(Number value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    void WriteByte(std::uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void WriteRaw(std::string_view data) { bytes.append(data); }

    /// A packed number: a byte that gives the size, then 0, 1, 2 or 4 bytes.
    void WriteNumber(std::int32_t value);
    /// The length in groups of seven bits, then the bytes.
    void WriteText(std::string_view text);
    /// A presence byte, then the text unless it is empty.
    void WriteHeaderText(std::string_view text);

    std::string bytes;
};

/// Reads the basic encodings of an image. Throws `DeserializingException` rather than read past the end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest(bytes) {}

    template <class Number>
    Number ReadFixed() {
        Number value;
        std::memcpy(&value, ReadRaw(sizeof value).data(), sizeof value);
        return value;
    }

    std::uint8_t ReadByte() { return ReadFixed<std::uint8_t>(); }

    std::string_view ReadRaw(size_t size) {
        if (size > rest.size()) FailAtEnd();
        const std::string_view data(rest.data(), size);
        rest.remove_prefix(size);
        return data;
    }

    std::int32_t ReadNumber();
    /// A packed number that counts things of at least `leastSize` bytes each, which must fit into what is left.
    size_t ReadCount(size_t leastSize = 1);
    std::string_view ReadText();
    std::string_view ReadHeaderText();

private:
    [[noreturn]] static void FailAtEnd();

    std::string_view rest;
};

}  // namespace Kestrow::Serialization
