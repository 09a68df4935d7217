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
void RecordDamage(Store& store, StoreDamage damage) {
    const std::string* untold = store.Find<std::string>(DamageKey);
    store.damage = Decode(untold ? *untold : "");
    store.damage.push_back(std::move(damage));
    store.Set(DamageKey, Encode(store.damage));
}

namespace {

/// Empties the record of the damage in place: that changes its leaf alone, one page of the log, for which any log that
/// the store opened has room, since the start wrote one page.
void EmptyDamageRecord(Store& store) {
    store.Execute("BEGIN IMMEDIATE");
    Statement empty(store.database, "UPDATE entries SET value = '' WHERE key = ?");
    const std::string key(DamageKey);
    empty.Bind(1, key);
    empty.Run();
    store.Execute("COMMIT");
}

}  // namespace

void WriteForgottenDamageAlone(Store& store) {
    const std::string* record = store.Find<std::string>(DamageKey);
    if (!store.database || !record || !record->empty() || !store.changedKeys.contains(DamageKey)) return;
    try {
        WriteInPlaceIfFull(store, EmptyDamageRecord);
        store.changedKeys.erase(store.changedKeys.find(DamageKey));
    } catch (const DatabaseError&) {
        // It waits with the other changes for the next flush.
    }
}

/// Forgets the damage that was told, in memory and at once in the file, so that a kill before the next save does not
/// have it told again. The record is emptied rather than deleted, so that writing it changes one page, and not the
/// key's index too.
void ForgetToldDamage(Store& store) {
    store.damage.clear();
    if (!store.Find<std::string>(DamageKey)) return;
    store.Set(DamageKey, std::string());
    WriteForgottenDamageAlone(store);
}

}  // namespace engine::store_file
