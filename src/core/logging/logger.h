#pragma once

#include <atomic>
#include <mutex>
#include <optional>

#include "core/logging/log_output.h"

namespace Halvenir::FilteredLogger {

/// The categories of a function, from the compiler's text for it: "void A::B::C(int)" is in A, A.B and A.B.C.
/// A method of a class outside all namespaces is in its class alone.
std::vector<std::string> CategoriesOf(std::string_view signature);

/// Hands each message to the outputs whose configurations accept it. Any thread logs; the main thread configures.
class Logger : public engine::Tracked {
public:
    using OutputConfig = std::shared_ptr<Config::ILoggerOutputConfig>;

    /// Begins with the built-in output, and adds what the registered loaders give.
    Logger();

    void AddConfig(OutputConfig config);
    void RemoveConfig(const Config::ILoggerOutputConfig& config);

    bool AutogenerateCategories() const { return autogenerateCategories; }
    void SetAutogenerateCategories(bool isEnabled) { autogenerateCategories = isEnabled; }

    /// Without a configuration, asks the first output that replaces the built-in one, or else that.
    bool CanDisplayLog(const Config::ILoggerOutputConfig* config, Severity severity, std::uint32_t priority,
                       Log::Caller caller) const;
    void Write(const Log::Builder& builder, Severity severity, LogOptions options, Log::Caller caller) const;

private:
    /// What other threads need is copied here, since a patch may change the configuration under them.
    struct OutputConfiguration {
        OutputConfig config;
        const engine::TypeInfo* outputType;
        std::shared_ptr<Output::ILoggerOutput> output;
        Severity typeFilter;
        bool disablesBuiltIn;
        std::vector<Config::CategoryConfig> sortedCategories;
    };

    using Entries = std::vector<OutputConfiguration>;
    using Categories = std::optional<std::vector<std::string>>;

    void LoadConfigs();
    void OnConfigChanged(const OutputConfig& newConfig, const OutputConfig& oldConfig);
    OutputConfiguration ProcessConfig(OutputConfig config) const;
    std::vector<Config::CategoryConfig> SortCategories(const Config::ILoggerOutputConfig& config) const;
    void Warn(const std::string& message) const;

    bool Accepts(const OutputConfiguration& entry, Severity severity, std::uint32_t priority, Log::Caller caller,
                 Categories& categories) const;

    std::shared_ptr<const Entries> CurrentEntries() const;
    void SetEntries(Entries newEntries);

    /// Replaced as a whole, so that a message on its way keeps the list that it began with.
    std::shared_ptr<const Entries> entries = std::make_shared<Entries>();
    mutable std::mutex mutex;
    const OutputConfig builtInConfig = std::make_shared<Config::DefaultOutputConfig>();
    std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders;
    std::atomic<bool> autogenerateCategories = false;
};

}  // namespace Halvenir::FilteredLogger
