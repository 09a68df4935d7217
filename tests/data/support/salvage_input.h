#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

/// What a salvage with the game's check of the pieces gave, and how the check was asked.
struct Salvaged {
    engine::StoredEntries entries;
    /// How often the salvage asked the check, and the keys that the check named in all.
    int rounds = 0;
    std::set<std::string> named;

    /// Each round but the last restores a key named for the first time, so the rounds are bounded by the keys.
    bool EndedInItsBound() const { return rounds <= static_cast<int>(named.size()) + 1; }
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

/// Salvages the input. A check that is asked more often than its bound stops the salvage with an exception, so that a
/// salvage that would not end fails rather than hangs.
inline Salvaged Salvage(std::string_view input) {
    Salvaged salvaged;
    const auto [file, log] = Split(input);
    salvaged.entries = engine::SalvageEntries(file, log, [&](const engine::StoredEntries& entries) {
        std::vector<std::string> keys = Halvenir::Data::UnsoundContainerKeys(entries);
        salvaged.named.insert(keys.begin(), keys.end());
        if (++salvaged.rounds > static_cast<int>(salvaged.named.size()) + 1) {
            throw std::runtime_error("the salvage asks the check past its bound");
        }
        return keys;
    });
    return salvaged;
}

}  // namespace salvage_input
