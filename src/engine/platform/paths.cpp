/*
 * Looks content files up in an ordered list of folders, where an earlier folder hides files of the
 * same name in later ones, and works out default places for data and content. The folders are
 * plain globals without a lock, so Set has to finish before other threads read them.
 */
#include "engine/platform/paths.h"

#include <cstdlib>
#include <set>

#include "engine/platform/files.h"

namespace engine::Paths {

namespace fs = std::filesystem;

namespace {

fs::path data;
std::vector<fs::path> content;

// Judges the text alone, without following links: "a/../b" passes as "b", while "a/../../b", "/b"
// and an empty name fail.
bool StaysInside(const fs::path& name) {
    const fs::path normal = name.lexically_normal();
    return !normal.empty() && normal.is_relative() && *normal.begin() != "..";
}

}  // namespace

const fs::path& Data() {
    return data;
}

std::optional<fs::path> FindContent(std::string_view name) {
    if (!StaysInside(name)) return std::nullopt;
    for (const fs::path& folder : content) {
        std::error_code ignored;
        if (fs::path file = folder / name; fs::is_regular_file(file, ignored)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> ReadContent(std::string_view name) {
    const std::optional<fs::path> file = FindContent(name);
    return file ? ReadFile(*file) : std::nullopt;
}

std::vector<std::string> ListContent(std::string_view folder) {
    // The set lists a name once even when several folders hold it.
    std::set<std::string> names;
    for (const fs::path& root : content) {
        std::error_code ignored;
        // With the error code, a root that lacks the folder gives an empty range.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder, ignored)) {
            if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(root).generic_string());
        }
    }
    return {names.begin(), names.end()};
}

fs::path DefaultData(std::string_view programName) {
    // A relative XDG_DATA_HOME counts as unset.
    if (const char* base = std::getenv("XDG_DATA_HOME"); base && *base == '/') return fs::path(base) / programName;
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("There is no home folder to keep the saves in. Use --data-dir.");
    return fs::path(home) / ".local/share" / programName;
}

fs::path PackagedContent() {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // From /opt/game/bin/app this tries /opt/game/bin, /opt/game and /opt, and stops before the
    // root itself.
    for (fs::path folder = program.parent_path(); folder.has_relative_path(); folder = folder.parent_path()) {
        if (fs::is_regular_file(folder / "content/layers.json")) return folder / "content";
    }
    throw std::runtime_error("There is no content folder beside or above " + program.string() + ".");
}

void Set(fs::path dataFolder, std::vector<fs::path> contentFolders) {
    data = std::move(dataFolder);
    content = std::move(contentFolders);
}

}  // namespace engine::Paths
