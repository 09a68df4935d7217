#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/database.h"

// Reading what a damaged store still holds, straight from SQLite's documented file format, where SQLite itself refuses
// the file or would drop part of it.

namespace engine {

using StoredEntries = std::map<std::string, StoredValue, std::less<>>;

/// Whether the log holds whole frames of its present run that fail their checksums. SQLite would take the log as ending
/// before the first of them, and so drop in silence every commit from there on.
bool HasDamagedFrames(std::string_view log);

/// Every entry of the store's table that still reads: the pages of the file with the frames of the log's whole commits
/// laid over them, and of a damaged frame the older copy of its page. An entry that cannot be read whole is left out.
StoredEntries SalvageEntries(std::string_view file, std::string_view log);

}  // namespace engine
