#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace Halvenir::Utility {

/// What a path is relative to. DataPath and StreamingAssets are both the content folder; the latter is read-only.
enum class TargetDirectory { Global, DataPath, PersistentDataPath, Cache, StreamingAssets };

/// The framework's door to the file system, for any thread. Bytes and UTF-8 texts are both held in strings.
class FileUtility {
public:
    /// An absolute path replaces the base.
    static std::string GetGlobalPathToFile(std::string_view path, TargetDirectory targetDirectory);

    static bool FileExists(std::string_view path, TargetDirectory targetDirectory);
    static bool DirectoryExists(std::string_view path, TargetDirectory targetDirectory);

    /// Without a byte-order mark. None when the file is missing; throws std::filesystem_error when it cannot be read.
    static std::optional<std::string> ReadTextFile(std::string_view path, TargetDirectory targetDirectory);

    /// None when the file is missing or cannot be read.
    static std::optional<std::string> ReadBinaryFile(std::string_view path, TargetDirectory targetDirectory);

    /// Creates or replaces the file and its missing parents. After a failure the old file is untouched.
    static bool WriteTextFile(std::string_view path, std::string_view text, TargetDirectory targetDirectory);
    static bool WriteBinaryFile(std::string_view path, std::string_view bytes, TargetDirectory targetDirectory);

    /// The same on another thread, from which the callback comes.
    using WriteCallback = std::function<void(bool hasSucceeded)>;
    static void WriteTextFileAsync(std::string_view path, std::string text, TargetDirectory targetDirectory,
                                   WriteCallback callback = {});
    static void WriteBinaryFileAsync(std::string_view path, std::string bytes, TargetDirectory targetDirectory,
                                     WriteCallback callback = {});

    /// Does nothing for a missing file; throws std::filesystem_error when it cannot be deleted.
    static void DeleteFile(std::string_view path, TargetDirectory targetDirectory);

    /// Moves an existing file to a free path, creating that path's parents, and says whether it did.
    static bool MoveFile(std::string_view sourcePath, std::string_view targetPath, TargetDirectory targetDirectory);

    /// Both say whether the directory is now as asked.
    static bool CreateDirectory(std::string_view path, TargetDirectory targetDirectory);
    static bool DeleteDirectory(std::string_view path, TargetDirectory targetDirectory);

    /// Joins the parts that are not empty with "/".
    static std::string CombinePath(std::initializer_list<std::string_view> parts);

    /// Puts "file://" before a path that has no scheme.
    static std::string FixPathFileProtocol(std::string_view path);
};

}  // namespace Halvenir::Utility
