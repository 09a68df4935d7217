#include "game/flow/progress/stored_progress.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/log.h"
#include "engine/platform/key_value_store.h"

namespace StoredProgress {

namespace {

using engine::KeyValueStore;

/// Holds the keys found damaged until the player has been told.
constexpr std::string_view UntoldDamageKey = "user untold progress damage";

/// Whether a list of keys, one a line, names the key.
bool Names(std::string_view list, std::string_view key) {
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find('\n', start), list.size());
        if (list.substr(start, end - start) == key) return true;
        start = end + 1;
    }
    return false;
}

void AddTo(std::string_view listKey, std::string_view key) {
    KeyValueStore::SetString(listKey, fmt::format("{}{}\n", KeyValueStore::GetString(listKey), key));
}

/// What is wrong with the value, as the log shows it, so that what was lost can still be read there.
std::string Describe(std::string_view key) {
    const auto holding = [](std::string_view value) { return fmt::format("holds {}, which no save writes", value); };
    switch (KeyValueStore::KindOf(key)) {
        case engine::StoredKind::Nothing: return "is missing, though it was written";
        case engine::StoredKind::Int: return holding(fmt::format("the number {}", KeyValueStore::GetInt(key)));
        case engine::StoredKind::Float:
            return holding(fmt::format("the fraction or null {}", KeyValueStore::GetFloat(key)));
        case engine::StoredKind::String: return holding(fmt::format("the text '{}'", KeyValueStore::GetString(key)));
    }
    return holding("a value of an unknown kind");
}

/// Once for each key until it is told, though damage that a kill left untold is found again at the next start.
int NoteDamage(std::string_view key, int kept, std::string_view description) {
    if (!Names(KeyValueStore::GetString(UntoldDamageKey), key)) {
        Halvenir::Log::ErrorFormat("The stored progress '{0}' {1}; {2} is used in its place.", key, description, kept);
        AddTo(UntoldDamageKey, key);
    }
    Write(key, kept);
    return kept;
}

int NoteDamage(std::string_view key, int kept) {
    return NoteDamage(key, kept, Describe(key));
}

}  // namespace

int Read(std::string_view key, int fallback, int lowest, int most) {
    switch (KeyValueStore::KindOf(key)) {
        case engine::StoredKind::Nothing:
            // A save from before the keys were noted has no list.
            return WasWritten(key) ? NoteDamage(key, fallback) : fallback;
        case engine::StoredKind::Int: {
            const int stored = KeyValueStore::GetInt(key);
            if (stored > most) return NoteDamage(key, most);
            return stored >= lowest ? stored : NoteDamage(key, fallback);
        }
        case engine::StoredKind::Float:
        case engine::StoredKind::String: break;
    }
    return NoteDamage(key, fallback);
}

void Write(std::string_view key, int value) {
    KeyValueStore::SetInt(key, value);
    if (!WasWritten(key)) AddTo(WrittenKeysKey, key);
}

void WriteText(std::string_view key, std::string text) {
    KeyValueStore::SetString(key, std::move(text));
    if (!WasWritten(key)) AddTo(WrittenKeysKey, key);
}

bool WasWritten(std::string_view key) {
    return Names(KeyValueStore::GetString(WrittenKeysKey), key);
}

void Refuse(std::string_view key, int kept, std::string_view reason) {
    NoteDamage(key, kept, fmt::format("holds the number {0}, which {1}", KeyValueStore::GetInt(key), reason));
}

bool HasUntoldDamage() {
    return KeyValueStore::HasKey(UntoldDamageKey);
}

void ForgetDamage() {
    KeyValueStore::DeleteKey(UntoldDamageKey);
    // With the numbers put in place of the damaged ones, so that a game closed at once does not tell it again.
    KeyValueStore::Flush();
}

}  // namespace StoredProgress
