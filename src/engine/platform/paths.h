#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Where the program's files are. Set by the application, then readable from any thread.
namespace engine::Paths {

/// The folder for saves and everything else that the program writes.
const std::filesystem::path& Data();
/// The file of that name, such as "Core/config.json", in the first content folder that has it.
std::optional<std::filesystem::path> FindContent(std::string_view name);
/// The bytes of a content file, or nothing when there is none.
std::optional<std::string> ReadContent(std::string_view name);
/// The names of all content files below a folder, in alphabetical order.
std::vector<std::string> ListContent(std::string_view folder);

/// The user's data folder for a program of that name, by the XDG rules.
std::filesystem::path DefaultData(std::string_view programName);
/// The folder "content" beside the running program or above it. Throws when there is none.
std::filesystem::path PackagedContent();

void Set(std::filesystem::path dataFolder, std::vector<std::filesystem::path> contentFolders);

}  // namespace engine::Paths
