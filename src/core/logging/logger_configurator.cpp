/*
 * Supplies the logger's configuration from a node of the general configuration. The loader fetches
 * the node, gives it to the logger and reports later changes to it, while the service only hands
 * out the node that was loaded last. The node answers the logger's questions from its release
 * settings and its three sources of category filters.
 */
#include "core/logging/logger_configurator.h"

#include "core/config/config.h"
#include "core/config/config_tools.h"
#include "core/utility/reflection_utility.h"

namespace Halvenir::Logging {

void ILoggerConfiguratorService::Describe(engine::Type<ILoggerConfiguratorService>& type) {
    type.Interface().Base<ICoreService>().Attribute(Initialization::FailsCoreInitialization);
    // The second string is the dotted name of LoggerConfiguratorService below, so the two have to
    // change together.
    type.Attribute(ServiceTypeKeyAttribute{"servicesFacade/servicesConfig/loggerConfiguratorServiceType",
                                           "Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorService"});
}

}  // namespace Halvenir::Logging

namespace Halvenir::FilteredLoggerConfigurator {

using FilteredLogger::Config::CategoryConfig;

void BuildFilterSettings::Describe(engine::Type<BuildFilterSettings>& type) {
    type.Field("outputType", &BuildFilterSettings::outputType);
    type.Field("typeFilter", &BuildFilterSettings::typeFilter);
    type.Field("autogenerateCategories", &BuildFilterSettings::autogenerateCategories);
}

void CategoryGroup::Describe(engine::Type<CategoryGroup>& type) {
    type.Field("disableNameChanges", &CategoryGroup::disableNameChanges);
    type.Field("disableCategoriesChanges", &CategoryGroup::disableCategoriesChanges);
    type.Field("name", &CategoryGroup::name);
    type.Field("categories", &CategoryGroup::categories);
}

void LoggerConfiguratorConfigNode::Describe(engine::Type<LoggerConfiguratorConfigNode>& type) {
    type.Base<JsonConfigNode>();
    type.Field("releaseBuildFilterSettings", &LoggerConfiguratorConfigNode::releaseBuildFilterSettings);
    type.Field("devBuildFilterSettings", &LoggerConfiguratorConfigNode::devBuildFilterSettings);
    type.Field("editorFilterSettings", &LoggerConfiguratorConfigNode::editorFilterSettings);
    type.Field("predefinedCategories", &LoggerConfiguratorConfigNode::predefinedCategories);
    type.Field("customCategories", &LoggerConfiguratorConfigNode::customCategories);
    type.Field("groupedCategories", &LoggerConfiguratorConfigNode::groupedCategories);
}

std::vector<CategoryConfig> LoggerConfiguratorConfigNode::Categories() const {
    // The order decides between duplicates, because the logger keeps the first: a predefined
    // filter wins over a custom one of the same category, and both win over a grouped one. The
    // result is a copy, so later edits to the node reach the logger's filters only when the node
    // is added again.
    std::vector<CategoryConfig> all = predefinedCategories.categories;
    all.insert(all.end(), customCategories.begin(), customCategories.end());
    for (const CategoryGroup& group : groupedCategories)
        all.insert(all.end(), group.categories.begin(), group.categories.end());
    return all;
}

const engine::TypeInfo* LoggerConfiguratorConfigNode::OutputProviderType() const {
    // The type is stored as text and looked up at each call. If the lookup gives null, the logger
    // uses the engine's log.
    return Utility::ReflectionUtility::GetTypeIncludingFormerNames(releaseBuildFilterSettings.outputType);
}

void LoggerConfiguratorOutputLoader::Describe(engine::Type<LoggerConfiguratorOutputLoader>& type) {
    type.Base<ILoggerOutputConfigLoader>();
}

bool LoggerConfiguratorOutputLoader::AutogenerateCategories() const {
    // False until Load has set a node, since the logger may ask all loaders after any one of them
    // reports a change.
    return configNode && configNode->releaseBuildFilterSettings.autogenerateCategories;
}

LoggerConfiguratorOutputLoader::OutputConfig LoggerConfiguratorOutputLoader::Load() {
    // Load may run again. Without this, the earlier node would go on raising changes through this
    // loader.
    if (configNode) configNode->UpdatedExternally.RemoveAll(this);
    try {
        configNode = Config::ConfigTools::LoadConfig()->GetConfigNode<LoggerConfiguratorConfigNode>();
    } catch (const std::exception&) {
        // A file that cannot be read stops the start, which names the fault; until then the log keeps its defaults.
        configNode = std::make_shared<LoggerConfiguratorConfigNode>();
    }
    // The node is changed in place, so it is both the new and the old configuration. The logger
    // then removes it and adds it again, which renews the copied filters and the sorted
    // categories.
    configNode->UpdatedExternally.Add(this, [this] { LoggerOutputConfigChangedFrom.Raise(configNode, configNode); });
    // Only a weak reference, so the static member does not keep the node alive; the service
    // returns null once its owners are gone.
    lastLoaded = configNode;
    return configNode;
}

void LoggerConfiguratorService::Describe(engine::Type<LoggerConfiguratorService>& type) {
    // The list of required services is empty, and initialization reports success at once, because
    // the logger has already loaded its configuration by itself.
    type.Base<AsyncCoreService>().Base<Logging::ILoggerConfiguratorService>().Attribute(RequiredServicesAttribute{});
    type.FormerName("FilteredLoggerConfigurator.LoggerConfigurator");
    type.FormerName("FilteredLoggerConfigurator.LoggerConfiguratorService");
}

}  // namespace Halvenir::FilteredLoggerConfigurator
