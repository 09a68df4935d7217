#include "core/config/config_tools.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/config/config.h"
#include "core/config/config_check.h"
#include "core/config/counter_patch.h"
#include "core/core.h"
#include "core/json/json_text.h"
#include "core/log.h"
#include "core/utility/cryptography_utility.h"
#include "core/utility/file_utility.h"
#include "engine/content/content_node.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"

namespace Halvenir::Config {
namespace {

namespace Json = Serialization::Json;
using engine::KeyValueStore;
using Utility::CryptographyUtility;
using Utility::FileUtility;
using Utility::TargetDirectory;

constexpr TargetDirectory PatchDirectory = TargetDirectory::PersistentDataPath;

std::shared_ptr<Config> lastLoadedConfig;
/// Why the last load failed, so that the next asker hears the same without a second message in the log.
std::exception_ptr lastFailure;
bool isConfigFileUnchanged = false;

/// Counted from 1.
std::size_t LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

/// Whether the strict reader's message says more than the framework's reader would.
bool IsToldPlainly(std::string_view fault) {
    return fault.ends_with(" is given twice") || fault.find(": a comma is missing before ") != std::string_view::npos;
}

bool HasStoredPatch() {
    return FileUtility::FileExists(ConfigTools::LastPatchFilename, PatchDirectory);
}

bool IsStoredPatchForThisBuild() {
    return KeyValueStore::GetString(ConfigTools::PatchedConfigHashKey) == ConfigTools::BuildDigest();
}

void DiscardStoredPatch() {
    KeyValueStore::SetString(ConfigTools::PatchedConfigHashKey, "");
    KeyValueStore::SetString(ConfigTools::LastPatchIdKey, "");
    try {
        FileUtility::DeleteFile(ConfigTools::LastPatchFilename, PatchDirectory);
        FileUtility::DeleteFile(ConfigTools::LastCounterPatchFilename, PatchDirectory);
    } catch (const std::exception& exception) {
        Log::ErrorFormat("Could not delete the stored patch: {0}", exception.what());
    }
}

void ApplyStoredPatch(Config& config) {
    if (!IsStoredPatchForThisBuild()) return DiscardStoredPatch();

    std::shared_ptr<PropertyTree> patch;
    try {
        patch = Json::GetPropertyTreeFromJson(
            FileUtility::ReadTextFile(ConfigTools::LastPatchFilename, PatchDirectory).value_or(""));
    } catch (const std::exception& exception) {
        Log::ErrorFormat("The stored config patch cannot be read and is discarded: {0}", exception.what());
        return DiscardStoredPatch();
    }
    config.Update(*patch);
}

void StorePatch(std::string_view text, const std::string& id, const PropertyTree& counter) {
    const std::string counterText = Json::GetJsonFromPropertyTree(counter);
    const bool hasCounter =
        FileUtility::WriteTextFile(ConfigTools::LastCounterPatchFilename, counterText, PatchDirectory);
    if (!hasCounter || !FileUtility::WriteTextFile(ConfigTools::LastPatchFilename, text, PatchDirectory)) {
        // The patch before this one has lost its counter-patch, and could never be undone.
        if (hasCounter) DiscardStoredPatch();
        return Log::Error("Could not save patch on the disk because of I/O Exception");
    }
    KeyValueStore::SetString(ConfigTools::LastPatchIdKey, id);
    KeyValueStore::SetString(ConfigTools::PatchedConfigHashKey, std::string(ConfigTools::BuildDigest()));
    KeyValueStore::Flush();
}

/// Null, after an error in the log, when the text is malformed.
std::shared_ptr<PropertyTree> ReadPatch(std::string_view text) {
    try {
        return Json::GetPropertyTreeFromJson(text);
    } catch (const std::exception& exception) {
        Log::ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{0}", exception.what());
        return nullptr;
    }
}

/// The counter-patch of the patch in force, or an empty one when there is none. Null when it has been lost.
std::shared_ptr<PropertyTree> ReadCounterPatch() {
    if (!HasStoredPatch() || !IsStoredPatchForThisBuild()) return std::make_shared<PropertyTree>();

    const std::optional<std::string> text =
        FileUtility::ReadBinaryFile(ConfigTools::LastCounterPatchFilename, PatchDirectory);
    if (text && !text->empty()) return ReadPatch(*text);
    Log::Error("Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
    return nullptr;
}

}  // namespace

std::shared_ptr<Config> ConfigTools::LoadConfig(bool forceReload) {
    if (lastFailure && !forceReload && !lastLoadedConfig) std::rethrow_exception(lastFailure);
    if (forceReload || !lastLoadedConfig) {
        std::shared_ptr<Config> loaded;
        try {
            loaded = LoadConfigFromText(LoadConfigText());
        } catch (const Json::InvalidJsonFormatException&) {
            lastFailure = std::current_exception();
            throw;
        }
        lastFailure = nullptr;
        // The first line logged while loading creates the logger, which loads the configuration too and keeps a node
        // of it. That one must stay the only one.
        if (forceReload || !lastLoadedConfig) lastLoadedConfig = std::move(loaded);
    }
    return lastLoadedConfig;
}

std::shared_ptr<Config> ConfigTools::LoadConfigFromText(const std::optional<std::string>& text) {
    if (!text) return std::make_shared<Config>();
    // The start cannot go on from a damaged file, so the message says which one it is, and where.
    const std::string digestNote = IsHashValid() ? "" : ", and it is not the one that this build was made with";
    if (text->empty())
        throw Json::InvalidJsonFormatException(fmt::format("{0} is empty{1}.", RelativeConfigPath, digestNote));

    // The file is read as strictly as any other content file first. Where the framework's own reader refuses the
    // text too, its message is the one given, as it tells a file that was cut short.
    std::optional<std::string> fault;
    try {
        CheckPackagedConfig(*text, RelativeConfigPath);
    } catch (const engine::ContentError& error) {
        fault = error.what();
    }
    std::shared_ptr<Config> config;
    bool endsEarly = false;
    // A member given twice would only be logged by the lenient reader, without a place, and a missing comma told as a
    // quotation mark out of place.
    if (!fault || !IsToldPlainly(*fault)) {
        try {
            config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(*text, endsEarly));
        } catch (const Json::InvalidJsonFormatException& error) {
            Log::Error("Corrupted config file. Check config.json.");
            const std::size_t offset = error.offset.value_or(text->size());
            throw Json::InvalidJsonFormatException(
                fmt::format("{0}, line {1}: {2}", RelativeConfigPath, LineAt(*text, offset), error.what()), offset);
        }
    }
    if (endsEarly) {
        throw Json::InvalidJsonFormatException(
            fmt::format("{0} ends at line {1} before its last bracket: it has been cut short{2}.", RelativeConfigPath,
                        LineAt(*text, text->size()), digestNote),
            text->size());
    }
    if (fault) {
        Log::Error("Corrupted config file. Check config.json.");
        throw Json::InvalidJsonFormatException(*fault);
    }
    config->SetSource(std::string(RelativeConfigPath));
    if (HasStoredPatch()) ApplyStoredPatch(*config);
    return config;
}

std::optional<std::string> ConfigTools::LoadConfigText(bool checkStreamingAssets) {
    if (checkStreamingAssets && FileUtility::FileExists(RelativeConfigPath, TargetDirectory::StreamingAssets)) {
        return FileUtility::ReadTextFile(RelativeConfigPath, TargetDirectory::StreamingAssets);
    }
    std::optional<std::string> text = engine::Paths::ReadContent(RelativeConfigPath);
    if (!text) {
        Log::Warning("Local config not found");
        return std::nullopt;
    }
    isConfigFileUnchanged = CryptographyUtility::MD5(*text) == BuildDigest();
    return text;
}

void ConfigTools::ResetConfigCache() {
    lastLoadedConfig.reset();
    lastFailure = nullptr;
}

bool ConfigTools::IsHashValid() {
    return isConfigFileUnchanged;
}

void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent) {
    const std::shared_ptr<Config> config = Core::Config() ? Core::Config() : LoadConfig();
    const std::string id = CryptographyUtility::MD5(patchText);
    if (KeyValueStore::GetString(LastPatchIdKey) == id && HasStoredPatch()) {
        return Log::Info("New patch is identical to currently applied one");
    }

    const std::shared_ptr<PropertyTree> patch = ReadPatch(patchText);
    const std::shared_ptr<PropertyTree> undo = patch ? ReadCounterPatch() : nullptr;
    if (!undo) return;
    if (permanent) StorePatch(patchText, id, *ThreeWayMerge(*patch, undo.get(), config.get()));

    // One merge undoes the old patch and applies the new one, so listeners never see the state in between.
    RemoveSwappedSubtrees(*config, *undo, patch.get());
    undo->Update(*patch);
    config->Update(*undo);
}

}  // namespace Halvenir::Config
