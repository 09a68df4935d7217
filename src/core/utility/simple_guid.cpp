/*
 * Makes random identifiers and counts through them in order, treating each as a number whose last
 * character is the lowest digit.
 */
#include "core/utility/simple_guid.h"

#include <stdexcept>

#include "engine/math/random.h"

namespace Halvenir::Utility {

namespace {

// A digit's value is its position. The order is also that of ASCII, so identifiers of equal length
// sort as they count.
constexpr std::string_view Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

}  // namespace

std::string SimpleGuid::NewGuid(std::size_t length) {
    std::string guid = FirstGuid(length);
    for (char& digit : guid) digit = Alphabet[engine::Random.Range(0, static_cast<int>(Alphabet.size()))];
    return guid;
}

std::string SimpleGuid::FirstGuid(std::size_t length) {
    return std::string(length, Alphabet.front());
}

// Raises the last digit that is not 'z' and sets those after it to '0': "A9z" becomes "AA0", and
// "zz" becomes "000".
std::string SimpleGuid::NextGuid(std::string_view guid, std::size_t maximumLength) {
    const std::size_t position = guid.find_last_not_of(Alphabet.back());
    if (position == std::string_view::npos) {
        if (maximumLength != 0 && guid.size() >= maximumLength) {
            throw std::overflow_error("Unable to create next guid within provided length.");
        }
        return FirstGuid(guid.size() + 1);
    }
    // A character outside the alphabet becomes '0'. The index plus 1 stays in bounds, since 'z'
    // was skipped.
    const std::size_t digit = Alphabet.find(guid[position]);
    const char next = digit == std::string_view::npos ? Alphabet.front() : Alphabet[digit + 1];
    return std::string(guid.substr(0, position)) + next + FirstGuid(guid.size() - position - 1);
}

std::string SimpleGuid::NextGuidOfLength(std::string_view guid, std::size_t length) {
    return guid.empty() || guid.size() < length ? FirstGuid(length) : NextGuid(guid, length);
}

}  // namespace Halvenir::Utility
