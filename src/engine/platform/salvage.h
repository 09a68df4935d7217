#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

/// The first 100 bytes of the database as SQLite reads them: those of the newest page 1 that the log's commits before
/// any damaged frame hold, or the file's own.
std::string NewestFileHeader(std::string_view fileHeader, std::string_view log);

/// Names the keys of pieces of salvaged entries that do not check out, such as a list that names a key that is not
/// there: each such key is then taken as the last consistent commit holds it.
using SalvageCheck = std::function<std::vector<std::string>(const StoredEntries& entries)>;

/// Every entry of the store's table that still reads. What SQLite reads of the files stands, with its values: the file
/// with the log's commits before its first damaged frame. The pages of the file with the log's whole commits laid over
/// them, past damaged frames too, add only the entries that SQLite cannot read at all; one that cannot be read whole is
/// left out.
StoredEntries SalvageEntries(std::string_view file, std::string_view log, const SalvageCheck& check = {});

}  // namespace engine
