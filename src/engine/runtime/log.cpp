/*
 * Counts each message by severity and passes it, under one lock, to the sink or, without one, to
 * standard error. Exceptions are turned into text by `MessageOf` and then take the same path.
 */
#include "engine/runtime/log.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "engine/async/task.h"

namespace engine {

namespace {

// Indexed by `Severity`, so the order must follow the enum: `Error` is 2 and gives "error: ".
constexpr std::array<std::string_view, 4> Prefixes = {"", "warning: ", "error: ", "exception: "};

struct LogState {
    // Recursive, since `Write` calls the sink with the lock held, and a sink that logs takes it
    // again on the same thread.
    std::recursive_mutex mutex;
    Log::Sink sink;
    std::array<int, Prefixes.size()> counts{};
};

// Never destroyed, since static destructors may log.
LogState& State() {
    static LogState& state = *new LogState;
    return state;
}

}  // namespace

void Log::Write(Severity severity, std::string_view message) {
    const auto index = static_cast<std::size_t>(severity);
    const std::scoped_lock lock(State().mutex);
    // Counted before the sink runs, so a sink that calls `Count` finds this line included.
    ++State().counts[index];
    if (State().sink) {
        State().sink(severity, message);
    } else {
        Print(stderr, fmt::format("{}{}\n", Prefixes[index], message));
    }
}

void Log::Print(std::FILE* stream, std::string_view text) noexcept {
    std::fwrite(text.data(), 1, text.size(), stream);
    // A failed write leaves the stream's error set, which would keep the next line from being tried.
    std::clearerr(stream);
}

void Log::SetSink(Sink sink) {
    const std::scoped_lock lock(State().mutex);
    State().sink = std::move(sink);
}

int Log::Count(Severity severity) {
    const std::scoped_lock lock(State().mutex);
    return State().counts[static_cast<std::size_t>(severity)];
}

void Log::Exception(const std::exception_ptr& exception, std::string_view where) {
    Write(Severity::Exception, fmt::format("{} (in {})", MessageOf(exception), where));
}

// Rethrowing is how the type is found out. The pointer must not be null.
std::string MessageOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& known) {
        return known.what();
    } catch (const TaskCancelled& cancelled) {
        return cancelled.what();
    } catch (...) {
        return "An exception of an unknown kind.";
    }
}

}  // namespace engine
