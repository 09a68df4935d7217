#include "ui/assets/cache.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>

#include "core/json/json.h"
#include "core/log.h"
#include "core/utility/file_utility.h"
#include "engine/platform/files.h"
#include "engine/platform/utf8.h"

namespace Halvenir::Assets {

namespace fs = std::filesystem;
namespace Json = Serialization::Json;
using Utility::FileUtility;

namespace {

constexpr auto CacheTargetDirectory = Utility::TargetDirectory::PersistentDataPath;
/// Leaves room for the hash and the extensions within a file system's 255 bytes.
constexpr std::size_t LongestStem = 200;

constexpr std::pair<std::string_view, std::string_view> ExtensionsByType[] = {
    {"video/mp4", ".mp4"}, {"text/html", ".html"}, {"image/png", ".png"},
    {"image/gif", ".gif"}, {"image/jpg", ".jpg"},  {"image/jpeg", ".jpg"}};

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
constexpr std::uint64_t LargestResource = 64 * MiB;
/// Anything of a type that a campaign does not use.
constexpr std::uint64_t LargestOtherTemporaryFile = 2 * MiB;

/// Ample for a campaign's clip of half a minute, a full-screen picture or a page with its scripts.
constexpr std::pair<std::string_view, std::uint64_t> LargestTemporaryFileByType[] = {
    {"video/mp4", 20 * MiB}, {"image/gif", 8 * MiB}, {"image/png", 5 * MiB},
    {"image/jpeg", 5 * MiB}, {"image/jpg", 5 * MiB}, {"text/html", 5 * MiB}};

std::string ExtensionFor(std::string_view mimeType) {
    for (const auto& [type, extension] : ExtensionsByType) {
        if (type == mimeType) return std::string(extension);
    }
    return {};
}

// Names of cached files hold this hash, so it must never change.
std::int32_t HashOf(std::string_view url) {
    std::uint32_t accumulators[2] = {5381, 5381};
    std::size_t position = 0;
    for (const char16_t unit : engine::ToUtf16(url)) {
        if (unit == 0) break;
        std::uint32_t& accumulator = accumulators[position++ % 2];
        accumulator = (accumulator * 33) ^ unit;
    }
    const std::uint32_t hash = accumulators[0] + accumulators[1] * 1566083941;
    return static_cast<std::int32_t>(static_cast<std::int32_t>(hash) < 0 ? 0 - hash : hash);
}

std::string_view WithoutLeadingSlashes(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of('/'), text.size()));
}

std::string SidePathOf(const std::string& basePath) {
    return basePath + std::string(Cache::MetaExtension);
}

bool WriteFileMeta(const CachedFile& file) {
    return FileUtility::WriteTextFile(SidePathOf(file.basePath), Json::SerializeToString(file.metadata),
                                      CacheTargetDirectory);
}

bool Rename(const std::string& from, const std::string& to) {
    const engine::ReachablePath target = engine::Reachable(Cache::AbsolutePath(to));
    std::error_code error;
    fs::create_directories(target.Path().parent_path(), error);
    fs::rename(engine::Reachable(Cache::AbsolutePath(from)), target, error);
    return !error;
}

void Remove(const std::string& path) {
    if (!FileUtility::FileExists(path, CacheTargetDirectory)) return;
    std::error_code error;
    fs::remove(engine::Reachable(Cache::AbsolutePath(path)), error);
    if (error) Log::WarningFormat("Error while deleting file '{0}', because of I/O Exception.", path);
}

}  // namespace

std::optional<std::string> AssetsUtility::GetFilePathInCache(std::string_view relativePath) {
    const fs::path normal = fs::path(WithoutLeadingSlashes(relativePath)).lexically_normal();
    if (!normal.has_filename() || normal == "." || *normal.begin() == "..") return std::nullopt;
    if (relativePath.find('\0') != std::string_view::npos) return std::nullopt;
    return (ResourcesRelativePath / normal).string();
}

std::optional<std::string> AssetsUtility::GetVariantCachePath(std::string_view resource, std::string_view variant) {
    return GetFilePathInCache(variant.empty() ? std::string(resource) : fmt::format("{}/{}", resource, variant));
}

std::string AssetsUtility::GetTemporaryCachePathForUrl(std::string_view url) {
    std::string_view name = url.substr(url.rfind('/') + 1);
    name = name.substr(0, std::min({name.rfind('.'), name.find('\0'), LongestStem}));
    return fmt::format("{}/{}_{}", TemporaryFilesRelativePath, name, HashOf(url));
}

std::string AssetsUtility::CombineUri(std::string_view base, std::string_view relative) {
    if (base.empty()) throw std::invalid_argument("Server url cannot be empty.");
    return fmt::format("{}/{}", base.substr(0, base.find_last_not_of('/') + 1), WithoutLeadingSlashes(relative));
}

void AssetMetadata::Describe(engine::Type<AssetMetadata>& type) {
    type.Field("fileVersion", &AssetMetadata::fileVersion);
    type.Field("mimeType", &AssetMetadata::mimeType);
    type.Field("fileExtension", &AssetMetadata::fileExtension);
}

std::uint64_t Cache::SizeLimit(std::string_view basePath, std::string_view mediaType) {
    if (!basePath.starts_with(AssetsUtility::TemporaryFilesRelativePath + std::string("/"))) return LargestResource;
    for (const auto& [type, limit] : LargestTemporaryFileByType) {
        if (type == mediaType) return limit;
    }
    return LargestOtherTemporaryFile;
}

std::string Cache::AbsolutePath(std::string_view relativePath) {
    return FileUtility::GetGlobalPathToFile(relativePath, CacheTargetDirectory);
}

std::optional<CachedFile> Cache::LoadFileMeta(const std::string& basePath) {
    const std::string text = FileUtility::ReadBinaryFile(SidePathOf(basePath), CacheTargetDirectory).value_or("");
    // The JSON reader would take a text that ends early for a whole one.
    if (!text.ends_with('}')) return std::nullopt;
    try {
        const auto metadata = Json::DeserializeFromString<AssetMetadata>(text);
        if (metadata && metadata->fileExtension.find('/') == std::string::npos) return CachedFile{basePath, *metadata};
    } catch (const std::exception& error) {
        Log::WarningFormat("The side file of '{0}' is unreadable: {1}", basePath, error.what());
    }
    return std::nullopt;
}

std::optional<CachedFile> Cache::FindUpToDate(const std::string& basePath, std::uint32_t version,
                                              std::string_view url) {
    std::optional<CachedFile> file = LoadFileMeta(basePath);
    if (!file || file->metadata.fileVersion < version) return std::nullopt;
    if (!FileUtility::FileExists(file->DataPath(), CacheTargetDirectory)) return std::nullopt;
    if (file->metadata.fileVersion > version) {
        Log::WarningFormat(
            "Cached resource {0}'{1}' version is higher than required. It can cause unexpected error in future "
            "updates.",
            url.empty() ? "" : "for URL ", url.empty() ? basePath : url);
    }
    return file;
}

std::optional<CachedFile> Cache::Admit(const std::string& basePath, std::uint32_t version,
                                       std::optional<std::string> mimeType) {
    const CachedFile file{basePath, {version, mimeType, ExtensionFor(mimeType.value_or(""))}};
    const std::optional<CachedFile> former = LoadFileMeta(basePath);
    if (former && former->DataPath() != basePath && former->DataPath() != file.DataPath()) Remove(former->DataPath());
    // The side file comes last, so that it never vouches for data that is not there yet.
    if (Rename(basePath, file.DataPath()) && WriteFileMeta(file)) return file;
    Remove(file.DataPath());
    DeleteFile(basePath, EmptyParents::Delete);
    return std::nullopt;
}

std::vector<CachedFile> Cache::GetFilesInDirectory(std::string_view folder) {
    std::vector<CachedFile> files;
    const engine::ReachablePath root = engine::Reachable(AbsolutePath(folder));
    std::error_code error;
    for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
        const std::string path = folder / entry->path().lexically_relative(root);
        if (!path.ends_with(MetaExtension)) continue;
        if (auto file = LoadFileMeta(path.substr(0, path.size() - MetaExtension.size()))) files.push_back(*file);
    }
    return files;
}

bool Cache::MoveFile(const CachedFile& file, const std::string& newBasePath) {
    const CachedFile moved{newBasePath, file.metadata};
    DeleteFile(newBasePath, EmptyParents::Keep);
    if (!Rename(file.DataPath(), moved.DataPath()) || !WriteFileMeta(moved)) return false;
    DeleteFile(file.basePath, EmptyParents::Delete);
    return true;
}

void Cache::DeleteFile(const std::string& basePath, EmptyParents parents) {
    const std::optional<CachedFile> file = LoadFileMeta(basePath);
    Remove(SidePathOf(basePath));
    if (file) Remove(file->DataPath());
    Remove(basePath);
    if (parents == EmptyParents::Keep) return;
    // Removing a folder fails unless it is empty, which ends the walk.
    std::error_code error;
    for (fs::path folder = fs::path(basePath).parent_path(); !folder.empty() && !error; folder = folder.parent_path()) {
        const engine::ReachablePath reachable = engine::Reachable(AbsolutePath(folder.string()));
        if (fs::is_directory(reachable, error)) fs::remove(reachable, error);
    }
}

std::optional<engine::DateTime> Cache::GetLastAccessTimeToFile(const CachedFile& file) {
    struct stat status {};
    if (stat(engine::Reachable(AbsolutePath(file.DataPath())).Path().c_str(), &status) != 0) return std::nullopt;
    return engine::DateTime::From(std::chrono::sys_seconds(std::chrono::seconds(status.st_atime)));
}

}  // namespace Halvenir::Assets

namespace Halvenir::Assets {

void Cache::MarkUsed(const CachedFile& file) {
    const timespec times[] = {{0, UTIME_NOW}, {0, UTIME_OMIT}};
    utimensat(AT_FDCWD, AbsolutePath(file.DataPath()).c_str(), times, 0);
}

bool Cache::MakeRoom(std::string_view folder, std::uint64_t budget, const std::set<std::string>& kept) {
    struct Entry {
        CachedFile file;
        std::uint64_t size;
        engine::DateTime accessed;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (CachedFile& file : GetFilesInDirectory(folder)) {
        std::error_code error;
        const std::uint64_t size = fs::file_size(AbsolutePath(file.DataPath()), error);
        const std::optional<engine::DateTime> accessed = GetLastAccessTimeToFile(file);
        if (error || !accessed) continue;
        total += size;
        if (!kept.contains(file.basePath)) entries.push_back({std::move(file), size, *accessed});
    }
    std::ranges::sort(entries, std::less{}, &Entry::accessed);
    for (auto entry = entries.begin(); total > budget && entry != entries.end(); ++entry) {
        DeleteFile(entry->file.basePath, EmptyParents::Keep);
        total -= entry->size;
        Log::InfoFormat("Removed assets temporary file to keep the cache within its budget: {0}",
                        entry->file.DataPath());
    }
    return total <= budget;
}

}  // namespace Halvenir::Assets
