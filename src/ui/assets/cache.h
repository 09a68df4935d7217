#pragma once

#include <optional>
#include <set>

#include "engine/reflection/type.h"

namespace Halvenir::Assets {

/// The places of cached files, relative to the data folder and without the extension that a file gets on arrival.
namespace AssetsUtility {

inline constexpr const char* ResourcesRelativePath = "AssetBundles";
inline constexpr const char* TemporaryFilesRelativePath = "Temp";

/// None for a path that would leave the folder of the resources.
std::optional<std::string> GetFilePathInCache(std::string_view relativePath);
std::optional<std::string> GetVariantCachePath(std::string_view resource, std::string_view variant);
/// The same in every run of the program.
std::string GetTemporaryCachePathForUrl(std::string_view url);
/// Throws when the server's address is empty.
std::string CombineUri(std::string_view base, std::string_view relative);

}  // namespace AssetsUtility

/// The content of the side file that lies beside each cached file.
struct AssetMetadata {
    static void Describe(engine::Type<AssetMetadata>& type);

    std::uint32_t fileVersion = 0;
    std::optional<std::string> mimeType;
    std::string fileExtension;
};

struct CachedFile {
    std::string DataPath() const { return basePath + metadata.fileExtension; }

    std::string basePath;
    AssetMetadata metadata;
};

/// The downloaded files. Each goes by its base path, and is found through its side file.
namespace Cache {

inline constexpr std::string_view MetaExtension = ".meta";
/// What the temporary files may take of a phone's storage, all together.
inline constexpr std::uint64_t TemporaryFilesBudget = std::uint64_t{64} << 20;

/// The largest file that may be downloaded to the base path, by its media type. Temporary files are the videos,
/// pictures and pages of campaigns; a resource comes from our own server.
std::uint64_t SizeLimit(std::string_view basePath, std::string_view mediaType);

std::string AbsolutePath(std::string_view relativePath);
/// None when the side file is missing or unreadable. The data file may be missing all the same.
std::optional<CachedFile> LoadFileMeta(const std::string& basePath);
/// The file, if it is there in this version or a later one. `url` names a temporary file in the log.
std::optional<CachedFile> FindUpToDate(const std::string& basePath, std::uint32_t version, std::string_view url = {});
/// Takes in the file that was just downloaded to the base path. After a failure nothing is left of it.
std::optional<CachedFile> Admit(const std::string& basePath, std::uint32_t version,
                                std::optional<std::string> mimeType);
/// Everything below a folder that has a readable side file.
std::vector<CachedFile> GetFilesInDirectory(std::string_view folder);
/// Replaces what is at the new path.
bool MoveFile(const CachedFile& file, const std::string& newBasePath);

enum class EmptyParents { Keep, Delete };
void DeleteFile(const std::string& basePath, EmptyParents parents);
/// None when the data file is missing.
std::optional<engine::DateTime> GetLastAccessTimeToFile(const CachedFile& file);
/// Counts as an access, whether or not the file system keeps the times of reading.
void MarkUsed(const CachedFile& file);
/// Deletes the files of the folder that were used least lately, except the kept base paths, until all together fit
/// into the budget. Answers whether they do.
bool MakeRoom(std::string_view folder, std::uint64_t budget, const std::set<std::string>& kept);

}  // namespace Cache

}  // namespace Halvenir::Assets
