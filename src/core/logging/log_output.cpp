/*
 * Writes accepted messages to the engine's log or the standard output, and describes the outputs,
 * category filters and loader interface to the engine's reflection. The logger finds loaders and
 * creates outputs through these type descriptions.
 */
#include "core/logging/log_output.h"

#include "engine/runtime/log.h"
#include "engine/scene/object.h"

namespace Halvenir::FilteredLogger {

void Output::ILoggerOutput::Describe(engine::Type<ILoggerOutput>& type) {
    type.Interface();
}

void Output::EngineOutput::Describe(engine::Type<EngineOutput>& type) {
    type.Base<ILoggerOutput>();
}

void Output::EngineOutput::Log(std::string_view message, Severity severity, LogOptions options) {
    const std::string line =
        options.context ? fmt::format("{0} [{1}]", message, options.context->Path()) : std::string(message);
    // Each test is for equality, not for a bit in a mask: a message must carry exactly one
    // severity, and None or a combination such as Warning | Error writes nothing.
    if (severity == Severity::Info) engine::Log::Write(engine::Log::Severity::Info, line);
    if (severity == Severity::Warning) engine::Log::Write(engine::Log::Severity::Warning, line);
    if (severity == Severity::Error) engine::Log::Write(engine::Log::Severity::Error, line);
}

void Output::ConsoleOutput::Describe(engine::Type<ConsoleOutput>& type) {
    type.Base<ILoggerOutput>();
}

void Output::ConsoleOutput::Log(std::string_view message, Severity, LogOptions) {
    engine::Log::Print(stdout, fmt::format("{0}\n", message));
}

void Config::CategoryConfig::Describe(engine::Type<CategoryConfig>& type) {
    type.Field("category", &CategoryConfig::category);
    type.Field("logTypeFilter", &CategoryConfig::logTypeFilter);
    type.Field("minimumPriority", &CategoryConfig::minimumPriority);
    type.Field("readOnlyCategory", &CategoryConfig::readOnlyCategory);
}

Severity Config::CategoryConfig::EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError) {
    // Info and error without warning give 1 | 4 = 5. With all three off the result is None, which
    // admits no message.
    return (logInfo ? Severity::Info : Severity::None) | (logWarning ? Severity::Warning : Severity::None) |
           (logError ? Severity::Error : Severity::None);
}

void LogEvents::Describe(engine::Type<LogEvents>& type) {
    // Messages sent this way take their caller from the LogEvents methods, so category filters see
    // "Halvenir.FilteredLogger.LogEvents" and not whoever raised the event.
    type.Method("Info", &LogEvents::Info).Method("Warning", &LogEvents::Warning).Method("Error", &LogEvents::Error);
}

void ILoggerOutputConfigLoader::Describe(engine::Type<ILoggerOutputConfigLoader>& type) {
    type.Interface();
}

}  // namespace Halvenir::FilteredLogger
