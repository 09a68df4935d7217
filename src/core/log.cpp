/*
 * Passes each static log call to one shared logger, which the main thread makes at the first use.
 * Plain texts, builders and formats all reach the same Write as a builder, so their text is put
 * together only when an output is to get it. While there is no logger, messages go unfiltered to
 * the engine's log, questions about display are answered with yes, and changes of configuration
 * are dropped.
 */
#include "core/log.h"

#include <atomic>

#include <fmt/format.h>

#include "core/host/thread_utility.h"
#include "core/logging/logger.h"

namespace Halvenir {

namespace {

using FilteredLogger::Logger;

/// Never destroyed at exit, since the destructors of other statics may still log.
std::atomic<Logger*> logger = nullptr;
thread_local bool isConstructing = false;

/// Null while the logger is being made, and for other threads until the main thread has made it.
Logger* Instance() {
    // The logger's constructor may itself log. The flag makes such a nested call return null
    // instead of starting another logger without end. As only the main thread passes this test,
    // two threads cannot both make one.
    if (!logger && !isConstructing && Utility::ThreadUtility::IsMainThread()) {
        isConstructing = true;
        logger = new Logger();
        isConstructing = false;
    }
    return logger;
}

void Write(const Log::Builder& builder, Log::Severity severity, LogOptions options, Log::Caller caller) {
    if (const Logger* instance = Instance()) {
        instance->Write(builder, severity, options, caller);
    } else {
        FilteredLogger::Output::EngineOutput().Log(builder(), severity, options);
    }
}

void Write(const LogText& message, Log::Severity severity, LogOptions options) {
    Write([&] { return std::string(message.text); }, severity, options, message.caller);
}

/// A faulty format still gets its text into the log.
std::string Format(std::string_view format, fmt::format_args args) {
    try {
        // Without arguments the text is not parsed, so a plain message that contains "{x}" comes
        // out unchanged instead of failing as a format.
        return args.get(0) ? fmt::vformat(format, args) : std::string(format);
    } catch (const fmt::format_error& error) {
        return fmt::format("{0} ({1})", format, error.what());
    }
}

}  // namespace

void Log::Info(LogText message, LogOptions options) {
    Write(message, Severity::Info, options);
}

void Log::Warning(LogText message, LogOptions options) {
    Write(message, Severity::Warning, options);
}

void Log::Error(LogText message, LogOptions options) {
    Write(message, Severity::Error, options);
}

void Log::Info(const Builder& builder, LogOptions options, Caller caller) {
    Write(builder, Severity::Info, options, caller);
}

void Log::Warning(const Builder& builder, LogOptions options, Caller caller) {
    Write(builder, Severity::Warning, options, caller);
}

void Log::Error(const Builder& builder, LogOptions options, Caller caller) {
    Write(builder, Severity::Error, options, caller);
}

void Log::WriteFormat(Severity severity, LogOptions options, LogText format, fmt::format_args args) {
    // The lambda and the packed arguments refer to values of the caller. They are still alive here
    // because Write calls the builder before it returns and does not keep it.
    Write([&] { return Format(format.text, args); }, severity, options, format.caller);
}

bool Log::CanDisplayLog(Severity severity, std::uint32_t priority, Caller caller) {
    return !Instance() || Instance()->CanDisplayLog(nullptr, severity, priority, caller);
}

bool Log::CanDisplayLog(const OutputConfig& config, Severity severity, std::uint32_t priority, Caller caller) {
    return !Instance() || Instance()->CanDisplayLog(&config, severity, priority, caller);
}

void Log::AddConfig(std::shared_ptr<OutputConfig> config) {
    if (Instance()) Instance()->AddConfig(std::move(config));
}

void Log::RemoveConfig(const OutputConfig& config) {
    if (Instance()) Instance()->RemoveConfig(config);
}

bool Log::AutogenerateCategories() {
    return Instance() && Instance()->AutogenerateCategories();
}

void Log::SetAutogenerateCategories(bool isEnabled) {
    if (Instance()) Instance()->SetAutogenerateCategories(isEnabled);
}

bool Log::IsCreated() {
    // The flag is per thread, so this is false only for code that runs inside the constructor, on
    // the thread that makes the logger.
    return !isConstructing;
}

void Log::Create() {
    Instance();
}

void Log::Reset() {
    // The pointer is cleared before the destructor runs, so a message logged during destruction
    // cannot reach the dying logger.
    delete logger.exchange(nullptr);
}

}  // namespace Halvenir
