#include "core/types.h"

#include "core/config/types.h"
#include "core/core.h"
#include "core/host/frame_hook_host_service.h"
#include "core/host/frame_hook_watcher.h"
#include "core/input/input_service.h"
#include "core/logging/logger_configurator.h"
#include "core/plugins/plugins_remote_config_handler.h"
#include "core/plugins/plugins_service.h"
#include "core/services/core_config_nodes.h"
#include "core/services/optional_services.h"
#include "core/utility/text_utility.h"

namespace Halvenir {

namespace {

/// Stands for the namespace `Core` among the types, so that content can call its functions by name.
struct CoreFunctions {};

void RegisterServiceTypes() {
    engine::TypeModule types("Core");
    types.Add<CoreFunctions>("Core",
                             [](engine::Type<CoreFunctions>& type) { type.Method("RequestBack", &Core::RequestBack); });
    types.Add<ICoreService>("Halvenir.ICoreService");
    types.Add<IAsyncCoreService>("Halvenir.IAsyncCoreService");
    types.Add<CoreService>("Halvenir.CoreService");
    types.Add<AsyncCoreService>("Halvenir.AsyncCoreService");
    types.Add<Logging::ILoggerConfiguratorService>("Halvenir.Logging.ILoggerConfiguratorService");
    types.Add<Engine::IFrameHookHostService>("Halvenir.Engine.IFrameHookHostService");
    types.Add<IDateTimeProviderService>("Halvenir.IDateTimeProviderService");
    types.Add<Advertisements::IAdvertsService>("Halvenir.Advertisements.IAdvertsService");
    types.Add<Audio::IAudioService>("Halvenir.Audio.IAudioService");
    types.Add<Plugins::IPluginsService>("Halvenir.Plugins.IPluginsService");

    types.Add<Config::ServicesConfig>("Halvenir.Config.ServicesConfig");
    types.Add<Config::ServicesFacadeConfigNode>("Halvenir.Config.ServicesFacadeConfigNode");
    types.Add<Config::DiagnosticsConfig>("Halvenir.Config.DiagnosticsConfig");
    types.Add<Initialization::IRemoteConfigHandler>("Halvenir.Initialization.IRemoteConfigHandler");
    types.Add<Initialization::PluginsRemoteHandlerConfig>("Halvenir.Initialization.PluginsRemoteHandlerConfig");
    types.Add<Initialization::PluginsRemoteConfigHandler>("Halvenir.Initialization.PluginsRemoteConfigHandler");
}

void RegisterUtilityTypes() {
    using enum Utility::TextCaseFormat;
    engine::TypeModule types("Core");
    types.Add<FrameHookWatcher>("Halvenir.FrameHookWatcher");
    types.AddEnum<Utility::TextCaseFormat>("Halvenir.Utility.TextCaseFormat", {{"Raw", Raw},
                                                                               {"UpperCase", UpperCase},
                                                                               {"LowerCase", LowerCase},
                                                                               {"SentenceCase", SentenceCase},
                                                                               {"TitleCase", TitleCase}});
}

void RegisterLoggerTypes() {
    using namespace FilteredLogger;
    using enum Severity;
    engine::TypeModule types("Core");
    types.AddEnum<Severity>("Halvenir.FilteredLogger.Severity",
                            {{"None", None}, {"Info", Info}, {"Warning", Warning}, {"Error", Error}, {"All", All}});
    types.Add<FilteredLogger::Config::CategoryConfig>("Halvenir.FilteredLogger.Config.CategoryConfig");
    types.Add<Output::ILoggerOutput>("Halvenir.FilteredLogger.Output.ILoggerOutput");
    types.Add<Output::EngineOutput>("Halvenir.FilteredLogger.Output.EngineOutput");
    types.Add<Output::ConsoleOutput>("Halvenir.FilteredLogger.Output.ConsoleOutput");
    types.Add<ILoggerOutputConfigLoader>("Halvenir.FilteredLogger.ILoggerOutputConfigLoader");
    types.Add<LogEvents>("Halvenir.FilteredLogger.LogEvents");
}

void RegisterLoggerConfiguratorTypes() {
    using namespace FilteredLoggerConfigurator;
    engine::TypeModule types("LoggerConfigurator");
    types.Add<BuildFilterSettings>("Halvenir.FilteredLoggerConfigurator.BuildFilterSettings");
    types.Add<CategoryGroup>("Halvenir.FilteredLoggerConfigurator.CategoryGroup");
    types.Add<LoggerConfiguratorConfigNode>("Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorConfigNode");
    types.Add<LoggerConfiguratorOutputLoader>("Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorOutputLoader");
    types.Add<LoggerConfiguratorService>("Halvenir.FilteredLoggerConfigurator.LoggerConfiguratorService");
}

void RegisterHostTypes() {
    engine::TypeModule types("FrameHookHost");
    types.Add<Engine::HostFrameHook>("Halvenir.Engine.HostFrameHook");
    types.Add<Engine::FrameHookHostService>("Halvenir.Engine.FrameHookHostService");
}

void RegisterInputTypes() {
    engine::TypeModule types("Core");
    types.Add<Input::IInputService>("Halvenir.Input.IInputService");
    types.Add<Input::InputConfig>("Halvenir.Input.InputConfig");
    types.Add<Input::InputService>("Halvenir.Input.InputService");
}

}  // namespace

void RegisterCoreTypes() {
    RegisterConfigTypes();
    RegisterServiceTypes();
    RegisterUtilityTypes();
    RegisterLoggerTypes();
    RegisterLoggerConfiguratorTypes();
    RegisterHostTypes();
    RegisterInputTypes();
}

}  // namespace Halvenir
