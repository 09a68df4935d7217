#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/database.h"

// Reading what a damaged store still holds, straight from SQLite's documented file format, where SQLite itself refuses
// the file or would drop part of it.

namespace engine {

using StoredEntries = std::map<std::string, StoredValue, std::less<>>;

/// What SQLite would drop of a log in silence, losing saves.
enum class LogDamage {
    None,
    /// The header is damaged while whole commits follow it: SQLite takes such a log for empty.
    Header,
    /// Whole frames of the log's present run fail their checksums before later commits: SQLite takes the log as
    /// ending before the first of them.
    Frames,
};

/// The damage of a log beside a file that begins with `fileHeader`, whose page size reads the frames where the log's
/// own header cannot be trusted.
LogDamage FindLogDamage(std::string_view log, std::string_view fileHeader);

/// Every entry of the store's table that still reads: the pages of the file with the frames of the log's whole commits
/// laid over them, and of a damaged frame the older copy of its page. An entry that cannot be read whole is left out.
StoredEntries SalvageEntries(std::string_view file, std::string_view log);

}  // namespace engine
