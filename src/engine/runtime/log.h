#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/core.h>

/// The engine log: one line per message on standard error. Usable from any thread.
namespace engine::Log {

enum class Severity { Info, Warning, Error, Exception };

using Sink = std::function<void(Severity, std::string_view)>;

void Write(Severity severity, std::string_view message);
/// Writes text to a stream as far as it goes. A stream that takes none of it, on a full disk say, is no error: a line
/// that cannot be written never ends the program.
void Print(std::FILE* stream, std::string_view text) noexcept;
/// Sends the lines somewhere else; an empty sink brings standard error back.
void SetSink(Sink sink);
/// How many lines of exactly this severity were written since the process started.
int Count(Severity severity);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Severity::Info, fmt::format(format, std::forward<Args>(arguments)...));
}

template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Severity::Warning, fmt::format(format, std::forward<Args>(arguments)...));
}

template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... arguments) {
    Write(Severity::Error, fmt::format(format, std::forward<Args>(arguments)...));
}

/// Reports an exception that nobody handled. `where` names the object or the job that it came from.
void Exception(const std::exception_ptr& exception, std::string_view where);

}  // namespace engine::Log

namespace engine {

/// The text of an exception.
std::string MessageOf(const std::exception_ptr& exception);

/// Runs foreign code so that its exception is logged and goes no further. Answers whether it ran to its end.
template <class Action>
bool Contain(std::string_view where, Action&& action) {
    try {
        action();
        return true;
    } catch (...) {
        Log::Exception(std::current_exception(), where);
        return false;
    }
}

}  // namespace engine
