#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Halvenir::Config {

class Config;

/// Loads the packaged configuration, and keeps the one remote patch that is in force on top of it.
class ConfigTools {
public:
    static constexpr std::string_view RelativeConfigPath = "Core/config.json";
    static constexpr std::string_view LastPatchFilename = "lastPatch.json";
    static constexpr std::string_view LastCounterPatchFilename = "lastCounterPatch.json";
    static constexpr std::string_view PatchedConfigHashKey = "Core_PatchedConfigHash";
    static constexpr std::string_view LastPatchIdKey = "Core_LastPatchId";

    /// Loads on first use. Throws `InvalidJsonFormatException`, naming the file and the line, when the packaged text
    /// is empty, malformed or cut short.
    static std::shared_ptr<Config> LoadConfig(bool forceReload = false);
    /// Builds a configuration from a text and applies the stored patch to it. The cache is not involved. No text gives
    /// an empty configuration.
    static std::shared_ptr<Config> LoadConfigFromText(const std::optional<std::string>& text);
    /// Among the streaming assets the text is taken as it is, and its digest is not checked.
    static std::optional<std::string> LoadConfigText(bool checkStreamingAssets = false);
    static void ResetConfigCache();

    /// Whether the text last loaded is the one that the program was built with.
    static bool IsHashValid();
    /// The MD5 of the configuration at the time of the build.
    static std::string_view BuildDigest();

    /// Undoes the patch in force and applies this one to `Core::Config`. A permanent patch is stored for later starts.
    static void ApplyPatch(std::string_view patchText, bool permanent);
};

}  // namespace Halvenir::Config
