#pragma once

#include <string>
#include <string_view>

/// The whole numbers of progress that the game keeps in the store beside its data container: the level reached and the
/// levels of the upgrades. A number that is there but is not one that the game writes, a text, a fraction or one out of
/// its range, is damage; so is one that is missing though it was written. Damage is noted for the main screen to tell,
/// and the note lasts in the store until it is told; the number used in its place is stored at once, so that the same
/// damage is not found, and told, again.
namespace StoredProgress {

/// Names the keys that have been written, so that one missing is told from one never saved. It goes to disk with them,
/// by the same flush.
inline constexpr std::string_view WrittenKeysKey = "user written progress";

/// The number stored under `key`, or `fallback` when nothing was ever written there. The game writes only `lowest` to
/// `most`, so any other number, like any other kind of value, is noted as damage: one above `most` gives `most`, and
/// the rest `fallback`.
int Read(std::string_view key, int fallback, int lowest, int most);
/// Stores the number, to go to disk with the next flush.
void Write(std::string_view key, int value);
/// Stores a text that goes with such a number, such as its check, in the same way.
void WriteText(std::string_view key, std::string text);
/// Whether the key has been written since the game began to note the keys that it writes.
bool WasWritten(std::string_view key);
/// Notes a number that reads but does not check out as damage, for the reason given, and stores `kept` in its place.
void Refuse(std::string_view key, int kept, std::string_view reason);

/// Whether damage has been noted and not yet told.
bool HasUntoldDamage();
/// Once the damage has been told: forgets it, on disk at once.
void ForgetDamage();

}  // namespace StoredProgress
