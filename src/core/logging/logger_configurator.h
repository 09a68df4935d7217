#pragma once

#include "core/config/config_node.h"
#include "core/logging/log_output.h"
#include "core/services/core_service.h"

namespace Halvenir::Logging {

/// Gives the logger's configuration. Most services start after it.
class ILoggerConfiguratorService : public virtual ICoreService {
public:
    static void Describe(engine::Type<ILoggerConfiguratorService>& type);

    /// Null when the logger has not loaded one.
    virtual std::shared_ptr<FilteredLogger::Config::ILoggerOutputConfig> LoggerOutputConfig() const = 0;
};

}  // namespace Halvenir::Logging

namespace Halvenir::FilteredLoggerConfigurator {

/// The output and the severities for one kind of build.
struct BuildFilterSettings {
    static void Describe(engine::Type<BuildFilterSettings>& type);

    FilteredLogger::Severity typeFilter = FilteredLogger::AnySeverity;
    std::string outputType = "Halvenir.FilteredLogger.Output.EngineOutput";
    bool autogenerateCategories = true;
};

/// Category filters under a heading. The heading and the locks are for whoever edits them.
struct CategoryGroup {
    static void Describe(engine::Type<CategoryGroup>& type);

    bool disableNameChanges = false;
    bool disableCategoriesChanges = false;
    std::string name = "New Group";
    std::vector<FilteredLogger::Config::CategoryConfig> categories = {};
};

/// The logger's node in the configuration. Only the release settings take effect.
class LoggerConfiguratorConfigNode : public Config::JsonConfigNode, public FilteredLogger::Config::ILoggerOutputConfig {
public:
    static void Describe(engine::Type<LoggerConfiguratorConfigNode>& type);

    std::vector<FilteredLogger::Config::CategoryConfig> Categories() const override;
    FilteredLogger::Severity TypeFilter() const override { return releaseBuildFilterSettings.typeFilter; }
    const engine::TypeInfo* OutputProviderType() const override;
    bool DisableBuiltInOutput() const override { return true; }

    BuildFilterSettings releaseBuildFilterSettings = {Log::Severity::Warning | Log::Severity::Error};
    BuildFilterSettings devBuildFilterSettings;
    BuildFilterSettings editorFilterSettings;
    CategoryGroup predefinedCategories = {true, true, "Predefined Categories"};
    std::vector<FilteredLogger::Config::CategoryConfig> customCategories;
    std::vector<CategoryGroup> groupedCategories;
};

/// Hands the logger its node, and again whenever a patch has changed that.
class LoggerConfiguratorOutputLoader : public FilteredLogger::ILoggerOutputConfigLoader {
public:
    static void Describe(engine::Type<LoggerConfiguratorOutputLoader>& type);

    /// The node that was loaded last.
    static OutputConfig LoggerOutputConfig() { return lastLoaded.lock(); }

    bool AutogenerateCategories() const override;
    OutputConfig Load() override;

private:
    static inline OutputConfig::weak_type lastLoaded;

    std::shared_ptr<LoggerConfiguratorConfigNode> configNode;
};

/// Neither makes nor changes the logger, which stands before any service does.
class LoggerConfiguratorService : public AsyncCoreService, public Logging::ILoggerConfiguratorService {
public:
    static void Describe(engine::Type<LoggerConfiguratorService>& type);

    std::shared_ptr<FilteredLogger::Config::ILoggerOutputConfig> LoggerOutputConfig() const override {
        return LoggerConfiguratorOutputLoader::LoggerOutputConfig();
    }

private:
    void OnInitialize(std::function<void(bool)> callback) override { callback(true); }
    void OnDeinitialize(std::function<void()> callback) override { callback(); }
};

}  // namespace Halvenir::FilteredLoggerConfigurator
