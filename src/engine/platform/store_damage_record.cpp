#include <algorithm>
#include <charconv>

#include <fmt/core.h>

#include "engine/platform/store_file.h"

namespace engine::store_file {

namespace {

/// A line for each damage: whether a write found it, the entries kept, and where the file was set aside.
std::string Encode(const std::vector<StoreDamage>& damage) {
    std::string text;
    for (const StoreDamage& each : damage) {
        text += fmt::format("{} {} {}\n", each.foundWriting ? 1 : 0, each.entriesKept, each.setAside.string());
    }
    return text;
}

}  // namespace

std::vector<StoreDamage> Decode(std::string_view text) {
    std::vector<StoreDamage> damage;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        StoreDamage each;
        int foundWriting = 0;
        const char* end = line.data() + line.size();
        const auto [afterFlag, flagError] = std::from_chars(line.data(), end, foundWriting);
        if (flagError != std::errc() || afterFlag == end) continue;
        const auto [afterCount, countError] = std::from_chars(afterFlag + 1, end, each.entriesKept);
        if (countError != std::errc() || afterCount == end) continue;
        each.foundWriting = foundWriting != 0;
        each.setAside = std::string_view(afterCount + 1, end);
        damage.push_back(std::move(each));
    }
    return damage;
}

/// Adds to the damage yet to be told, in memory, and in the file with the next write.
void RecordDamage(StoreDamage damage) {
    const std::string* untold = Find<std::string>(DamageKey);
    store.damage = Decode(untold ? *untold : "");
    store.damage.push_back(std::move(damage));
    Set(DamageKey, Encode(store.damage));
}

}  // namespace engine::store_file
