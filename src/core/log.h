#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace engine {
class Object;
}

namespace Halvenir {

namespace FilteredLogger {

/// A message has one severity; a filter is a mask of them.
enum class Severity : std::int32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

namespace Config {
class ILoggerOutputConfig;
}

}  // namespace FilteredLogger

/// What a log call may say beside its message.
struct LogOptions {
    /// A category filter can ask for a minimum.
    std::uint32_t priority = 0;
    /// The object that the message is about.
    const engine::Object* context = nullptr;
};

/// A text or format, and the function that it was written in, from which the message's categories come.
struct LogText {
    template <std::convertible_to<std::string_view> Text>
    LogText(const Text& text, std::source_location caller = std::source_location::current())
        : text(text), caller(caller) {}

    std::string_view text;
    std::source_location caller;
};

/// The log of the framework and the game, for any thread. By default only warnings and errors are shown.
///
///     Log::Warning("No level to load.");
///     Log::ErrorFormat("Level {0} has no {1}.", index, "finish");
///     Log::Info([&] { return Dump(level); });
///
/// Formats are filled in, and builders called, only for a message that is shown.
class Log {
public:
    using Severity = FilteredLogger::Severity;
    using Builder = std::function<std::string()>;
    using OutputConfig = FilteredLogger::Config::ILoggerOutputConfig;
    using Caller = std::source_location;

    static void Info(LogText message, LogOptions options = {});
    static void Warning(LogText message, LogOptions options = {});
    static void Error(LogText message, LogOptions options = {});

    static void Info(const Builder& builder, LogOptions options = {}, Caller caller = Caller::current());
    static void Warning(const Builder& builder, LogOptions options = {}, Caller caller = Caller::current());
    static void Error(const Builder& builder, LogOptions options = {}, Caller caller = Caller::current());

    template <class... Args>
    static void InfoFormat(LogText format, const Args&... args) {
        WriteFormat(Severity::Info, {}, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void WarningFormat(LogText format, const Args&... args) {
        WriteFormat(Severity::Warning, {}, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void ErrorFormat(LogText format, const Args&... args) {
        WriteFormat(Severity::Error, {}, format, fmt::make_format_args(args...));
    }

    template <class... Args>
    static void InfoFormat(LogOptions options, LogText format, const Args&... args) {
        WriteFormat(Severity::Info, options, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void WarningFormat(LogOptions options, LogText format, const Args&... args) {
        WriteFormat(Severity::Warning, options, format, fmt::make_format_args(args...));
    }
    template <class... Args>
    static void ErrorFormat(LogOptions options, LogText format, const Args&... args) {
        WriteFormat(Severity::Error, options, format, fmt::make_format_args(args...));
    }

    /// Whether the default output would show such a message from the caller.
    static bool CanDisplayLog(Severity severity, std::uint32_t priority = 0, Caller caller = Caller::current());
    static bool CanDisplayLog(const OutputConfig& config, Severity severity, std::uint32_t priority = 0,
                              Caller caller = Caller::current());

    static void AddConfig(std::shared_ptr<OutputConfig> config);
    static void RemoveConfig(const OutputConfig& config);

    /// Whether messages get categories from the names of their callers.
    static bool AutogenerateCategories();
    static void SetAutogenerateCategories(bool isEnabled);

    /// False only while the logger loads its configuration. Until it stands, messages go straight to the engine's log.
    static bool IsCreated();

    /// Makes the logger now rather than at the first message. Only the main thread ever makes it.
    static void Create();

    /// Forgets the logger; the next message makes a new one. No other thread may be logging.
    static void Reset();

private:
    static void WriteFormat(Severity severity, LogOptions options, LogText format, fmt::format_args args);
};

}  // namespace Halvenir
