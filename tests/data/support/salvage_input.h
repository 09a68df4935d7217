#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "data/providers/salvage_check.h"
#include "engine/platform/salvage.h"

// One input of the salvage reader, as its fuzz target and the replay of what it found take it: four bytes that give
// the length of the file, big-endian, then the file, then its log. An input too short for the length is a file alone.

namespace salvage_input {

inline std::pair<std::string_view, std::string_view> Split(std::string_view input) {
    if (input.size() < 4) return {input, {}};
    std::uint32_t fileSize = 0;
    for (int index = 0; index < 4; ++index) fileSize = fileSize << 8 | static_cast<std::uint8_t>(input[index]);
    input.remove_prefix(4);
    const std::size_t size = std::min<std::size_t>(fileSize, input.size());
    return {input.substr(0, size), input.substr(size)};
}

inline std::string Join(std::string_view file, std::string_view log) {
    std::string input(4, '\0');
    for (int index = 0; index < 4; ++index) input[index] = static_cast<char>(file.size() >> (24 - 8 * index));
    return input.append(file).append(log);
}

/// The most bytes that the entries salvaged from an input of that size may hold. Two overflow chains may read the same
/// pages, the two readings of the log may take one cell under two keys where the encoding that they find differs, and a
/// text of UTF-16 grows by half as UTF-8: a few times the input, and never more.
inline std::size_t MostBytes(std::size_t inputSize) {
    return 8 * inputSize + 4096;
}

/// What a salvage with the game's check of the pieces gave.
struct Salvaged {
    engine::StoredEntries entries;

    /// The bytes that the entries hold.
    std::size_t Bytes() const {
        std::size_t bytes = 0;
        for (const auto& [key, value] : entries) {
            const auto* text = std::get_if<std::string>(&value);
            bytes += key.size() + (text ? text->size() : sizeof(int));
        }
        return bytes;
    }
};

/// A salvage that asked the check more often than its bound.
struct PastItsBound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Salvages the input, counting the rounds of the check as they run. Each round but the last restores a key named for
/// the first time, so the rounds are at most one more than the keys named: one past that stops the salvage with
/// `PastItsBound`, so that a salvage that would not end fails rather than hangs.
inline Salvaged Salvage(std::string_view input) {
    Salvaged salvaged;
    int rounds = 0;
    std::set<std::string> named;
    const auto [file, log] = Split(input);
    salvaged.entries = engine::SalvageEntries(file, log, [&](const engine::StoredEntries& entries) {
        std::vector<std::string> keys = Halvenir::Data::UnsoundContainerKeys(entries);
        named.insert(keys.begin(), keys.end());
        if (++rounds > static_cast<int>(named.size()) + 1) {
            throw PastItsBound(fmt::format("the check was asked {} times for {} keys", rounds, named.size()));
        }
        return keys;
    });
    return salvaged;
}

}  // namespace salvage_input
