#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir::FilteredLogger {

/// The mask that a filter has unless it is configured.
inline constexpr auto AnySeverity = static_cast<Severity>(INT32_MAX);

constexpr Severity operator|(Severity a, Severity b) {
    return static_cast<Severity>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr bool Admits(Severity mask, Severity severity) {
    return (static_cast<std::int32_t>(mask) & static_cast<std::int32_t>(severity)) != 0;
}

namespace Output {

/// Where accepted messages go. It is called from any thread.
class ILoggerOutput {
public:
    static void Describe(engine::Type<ILoggerOutput>& type);

    virtual ~ILoggerOutput() = default;
    virtual void Log(std::string_view message, Severity severity, LogOptions options) = 0;
};

/// Writes to the engine's log.
class EngineOutput : public ILoggerOutput {
public:
    static void Describe(engine::Type<EngineOutput>& type);

    void Log(std::string_view message, Severity severity, LogOptions options) override;
};

/// Writes to the standard output.
class ConsoleOutput : public ILoggerOutput {
public:
    static void Describe(engine::Type<ConsoleOutput>& type);

    void Log(std::string_view message, Severity severity, LogOptions options) override;
};

}  // namespace Output

namespace Config {

/// What is shown of the callers whose dotted names begin with a category, such as "Halvenir.Data".
struct CategoryConfig {
    static void Describe(engine::Type<CategoryConfig>& type);
    static Severity EvaluateSeverityFilter(bool logInfo, bool logWarning, bool logError);

    std::string category;
    Severity logTypeFilter = AnySeverity;
    std::uint32_t minimumPriority = 0;
    bool readOnlyCategory = false;
};

/// An output and what it shows.
class ILoggerOutputConfig {
public:
    virtual ~ILoggerOutputConfig() = default;

    virtual std::vector<CategoryConfig> Categories() const = 0;
    virtual Severity TypeFilter() const = 0;

    /// A registered ILoggerOutput. For anything else the engine's log is used.
    virtual const engine::TypeInfo* OutputProviderType() const = 0;

    /// Whether this takes the place of the output that the logger begins with.
    virtual bool DisableBuiltInOutput() const = 0;
};

/// Shows everything in the engine's log, unless it is told otherwise.
class DefaultOutputConfig : public ILoggerOutputConfig {
public:
    const engine::TypeInfo* outputProviderType = &engine::TypeOf<Output::EngineOutput>();
    Severity typeFilter = AnySeverity;

    std::vector<CategoryConfig> Categories() const override { return {}; }
    Severity TypeFilter() const override { return typeFilter; }
    const engine::TypeInfo* OutputProviderType() const override { return outputProviderType; }
    bool DisableBuiltInOutput() const override { return false; }
};

}  // namespace Config

/// The log as methods that configurable events can call.
struct LogEvents {
    static void Describe(engine::Type<LogEvents>& type);

    static void Info(const std::string& message) { Log::Info(message); }
    static void Warning(const std::string& message) { Log::Warning(message); }
    static void Error(const std::string& message) { Log::Error(message); }
};

/// A source of an output configuration. A new logger makes one of each registered kind.
class ILoggerOutputConfigLoader : public engine::Tracked {
public:
    using OutputConfig = std::shared_ptr<Config::ILoggerOutputConfig>;

    static void Describe(engine::Type<ILoggerOutputConfigLoader>& type);

    /// With the new configuration and the old one; either may be null.
    engine::Event<const OutputConfig&, const OutputConfig&> LoggerOutputConfigChangedFrom;

    virtual bool AutogenerateCategories() const = 0;
    virtual OutputConfig Load() = 0;
};

}  // namespace Halvenir::FilteredLogger
