#pragma once

#include <string_view>

/// The whole numbers of progress that the game keeps in the store beside its data container: the level reached and the
/// levels of the upgrades. A number that is there but is not one that the game writes, a text, a fraction or one out of
/// its range, is damage: it is noted for the main screen to tell, and the note lasts in the store until it is told.
namespace StoredProgress {

/// The number stored under `key`, or `fallback` when nothing was ever stored there. The game writes only `lowest` to
/// `most`, so any other number, like any other kind of value, is noted as damage: one above `most` gives `most`, and
/// the rest `fallback`.
int Read(std::string_view key, int fallback, int lowest, int most);

/// Whether damage has been noted and not yet told.
bool HasUntoldDamage();
/// Once the damage has been told.
void ForgetDamage();

}  // namespace StoredProgress
