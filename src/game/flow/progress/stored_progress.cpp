#include "game/flow/progress/stored_progress.h"

#include <string>

#include <fmt/format.h>

#include "core/log.h"
#include "engine/platform/key_value_store.h"

namespace StoredProgress {

namespace {

/// Holds the keys found damaged, a line each, until the player has been told.
constexpr std::string_view UntoldDamageKey = "user untold progress damage";

/// The value as the log shows it, so that what was lost can still be read there.
std::string Describe(std::string_view key) {
    using engine::KeyValueStore;
    switch (KeyValueStore::KindOf(key)) {
        case engine::StoredKind::Nothing: return "nothing";
        case engine::StoredKind::Int: return "the number " + std::to_string(KeyValueStore::GetInt(key));
        case engine::StoredKind::Float: return fmt::format("the fraction or null {}", KeyValueStore::GetFloat(key));
        case engine::StoredKind::String: return "the text '" + KeyValueStore::GetString(key) + "'";
    }
    return "a value of an unknown kind";
}

/// Once for each key, though it is read again before the game has written over it.
void NoteDamage(std::string_view key, int kept) {
    std::string untold = engine::KeyValueStore::GetString(UntoldDamageKey);
    const std::string line = fmt::format("{}\n", key);
    if (untold.starts_with(line) || untold.find("\n" + line) != std::string::npos) return;
    Halvenir::Log::ErrorFormat("The stored progress '{0}' holds {1}, which no save writes; {2} is used in its place.",
                               key, Describe(key), kept);
    engine::KeyValueStore::SetString(UntoldDamageKey, untold + line);
}

}  // namespace

int Read(std::string_view key, int fallback, int lowest, int most) {
    using engine::KeyValueStore;
    const engine::StoredKind kind = KeyValueStore::KindOf(key);
    if (kind == engine::StoredKind::Nothing) return fallback;
    if (kind == engine::StoredKind::Int) {
        const int stored = KeyValueStore::GetInt(key);
        if (stored >= lowest && stored <= most) return stored;
        if (stored > most) {
            NoteDamage(key, most);
            return most;
        }
    }
    NoteDamage(key, fallback);
    return fallback;
}

bool HasUntoldDamage() {
    return engine::KeyValueStore::HasKey(UntoldDamageKey);
}

void ForgetDamage() {
    engine::KeyValueStore::DeleteKey(UntoldDamageKey);
}

}  // namespace StoredProgress
