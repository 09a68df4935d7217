#include "core/utility/file_utility.h"

#include <filesystem>
#include <stdexcept>

#include "core/host/application.h"
#include "core/log.h"
#include "engine/platform/background.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"

namespace Halvenir::Utility {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

fs::path BaseOf(TargetDirectory targetDirectory) {
    switch (targetDirectory) {
        case TargetDirectory::Global: return {};
        case TargetDirectory::DataPath: return Engine::Application::DataPath();
        case TargetDirectory::PersistentDataPath: return Engine::Application::PersistentDataPath();
        case TargetDirectory::Cache: return Engine::Application::TemporaryCachePath();
        case TargetDirectory::StreamingAssets: return Engine::Application::StreamingAssetsPath();
    }
    throw std::out_of_range("targetDirectory");
}

bool MayWrite(TargetDirectory targetDirectory) {
    if (targetDirectory == TargetDirectory::StreamingAssets) {
        Log::Error("You can't write to Streaming assets in runtime!");
        return false;
    }
    return true;
}

bool MayModify(TargetDirectory targetDirectory) {
    if (targetDirectory == TargetDirectory::StreamingAssets) {
        Log::Error("You can't modify Streaming Assets in runtime!");
        return false;
    }
    return true;
}

bool HasParent(const fs::path& path) {
    if (!path.has_relative_path()) {
        Log::ErrorFormat("Can't get parent directory of target path {0}", path.string());
        return false;
    }
    return true;
}

/// The name by which the system reaches the file, also below a data folder with a long path.
engine::ReachablePath Reachable(std::string_view path, TargetDirectory targetDirectory) {
    return engine::Reachable(FileUtility::GetGlobalPathToFile(path, targetDirectory));
}

}  // namespace

std::string FileUtility::GetGlobalPathToFile(std::string_view path, TargetDirectory targetDirectory) {
    if (targetDirectory == TargetDirectory::StreamingAssets) {
        if (const auto packaged = engine::Paths::FindContent(path)) return *packaged;
    }
    return BaseOf(targetDirectory) / path;
}

bool FileUtility::FileExists(std::string_view path, TargetDirectory targetDirectory) {
    std::error_code ignored;
    return fs::is_regular_file(Reachable(path, targetDirectory), ignored);
}

bool FileUtility::DirectoryExists(std::string_view path, TargetDirectory targetDirectory) {
    std::error_code ignored;
    return fs::is_directory(Reachable(path, targetDirectory), ignored);
}

std::optional<std::string> FileUtility::ReadTextFile(std::string_view path, TargetDirectory targetDirectory) {
    if (!FileExists(path, targetDirectory)) return std::nullopt;
    auto text = ReadBinaryFile(path, targetDirectory);
    if (!text) {
        throw fs::filesystem_error("Cannot read the file", GetGlobalPathToFile(path, targetDirectory),
                                   std::make_error_code(std::errc::io_error));
    }
    if (text->starts_with(ByteOrderMark)) text->erase(0, ByteOrderMark.size());
    return text;
}

std::optional<std::string> FileUtility::ReadBinaryFile(std::string_view path, TargetDirectory targetDirectory) {
    return engine::ReadFile(GetGlobalPathToFile(path, targetDirectory));
}

bool FileUtility::WriteTextFile(std::string_view path, std::string_view text, TargetDirectory targetDirectory) {
    return WriteBinaryFile(path, text, targetDirectory);
}

bool FileUtility::WriteBinaryFile(std::string_view path, std::string_view bytes, TargetDirectory targetDirectory) {
    const fs::path file = GetGlobalPathToFile(path, targetDirectory);
    return MayWrite(targetDirectory) && HasParent(file) && !engine::WriteFileAtomically(file, bytes);
}

void FileUtility::WriteTextFileAsync(std::string_view path, std::string text, TargetDirectory targetDirectory,
                                     WriteCallback callback) {
    WriteBinaryFileAsync(path, std::move(text), targetDirectory, std::move(callback));
}

void FileUtility::WriteBinaryFileAsync(std::string_view path, std::string bytes, TargetDirectory targetDirectory,
                                       WriteCallback callback) {
    fs::path file = GetGlobalPathToFile(path, targetDirectory);
    if (!MayWrite(targetDirectory) || !HasParent(file)) return;
    engine::Background::Run(
        [file = std::move(file), bytes = std::move(bytes), callback = std::move(callback)](const std::stop_token&) {
            const bool hasSucceeded = !engine::WriteFileAtomically(file, bytes);
            if (callback) callback(hasSucceeded);
        });
}

void FileUtility::DeleteFile(std::string_view path, TargetDirectory targetDirectory) {
    if (!MayModify(targetDirectory) || !FileExists(path, targetDirectory)) return;
    std::error_code error;
    fs::remove(Reachable(path, targetDirectory), error);
    if (error) throw fs::filesystem_error("Cannot delete the file", GetGlobalPathToFile(path, targetDirectory), error);
}

bool FileUtility::MoveFile(std::string_view sourcePath, std::string_view targetPath, TargetDirectory targetDirectory) {
    if (!MayModify(targetDirectory) || !FileExists(sourcePath, targetDirectory)) return false;
    if (FileExists(targetPath, targetDirectory)) {
        Log::Error("Cannot move file to the occupied path.");
        return false;
    }
    if (!HasParent(GetGlobalPathToFile(targetPath, targetDirectory))) return false;
    const engine::ReachablePath target = Reachable(targetPath, targetDirectory);
    std::error_code error;
    fs::create_directories(target.Path().parent_path(), error);
    fs::rename(Reachable(sourcePath, targetDirectory), target, error);
    return !error;
}

bool FileUtility::CreateDirectory(std::string_view path, TargetDirectory targetDirectory) {
    if (!MayModify(targetDirectory)) return false;
    std::error_code error;
    fs::create_directories(Reachable(path, targetDirectory), error);
    return !error;
}

bool FileUtility::DeleteDirectory(std::string_view path, TargetDirectory targetDirectory) {
    if (!MayModify(targetDirectory)) return false;
    std::error_code error;
    if (DirectoryExists(path, targetDirectory)) fs::remove_all(Reachable(path, targetDirectory), error);
    return !error;
}

std::string FileUtility::CombinePath(std::initializer_list<std::string_view> parts) {
    std::string path;
    std::size_t remaining = parts.size();
    for (const std::string_view part : parts) {
        path += part;
        if (--remaining > 0 && !part.empty() && !part.ends_with('/')) path += '/';
    }
    return path;
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
    return path.find("://") != std::string_view::npos ? std::string(path) : CombinePath({"file://", path});
}

}  // namespace Halvenir::Utility
