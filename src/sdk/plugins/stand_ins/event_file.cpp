/*
 * Writes events as JSON lines to a file that every `EventFile` shares, while each keeps its own
 * decision on collecting. `Write` drops a line after a refusal, holds it in memory before a
 * decision, and appends it after a consent. Each append that succeeds is followed by a check of
 * the size, and the shortening takes old lines of all sources.
 */
#include "sdk/plugins/stand_ins/event_file.h"

#include "core/json/time_text.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"

namespace plugins {

namespace {

// Tested before a line is added, so the last one may reach past it. Later lines are dropped.
constexpr std::size_t MostWaitingBytes = 64 << 10;

void DropOlderHalf(const std::filesystem::path& path) {
    const std::string lines = engine::ReadFile(path).value_or("");
    // The search starts half of `LargestSize` before the end, at byte 524,312 of 1,048,600, and
    // the cut comes after the next line end, so no partial line is kept. The minimum keeps the
    // subtraction from wrapping on a short text.
    const std::size_t lineEnd = lines.find('\n', lines.size() - std::min(lines.size(), EventFile::LargestSize / 2));
    const std::string_view kept = lineEnd == lines.npos ? "" : std::string_view(lines).substr(lineEnd + 1);
    if (const std::error_code error = engine::WriteFileAtomically(path, kept)) {
        engine::Log::Warning("{} could not be shortened: {}", EventFile::FileName, error.message());
    }
}

}  // namespace

/// Events are not worth an error, so on a full disk they are lost in silence, but only ever whole lines. A file that
/// cannot be written for another reason is told of once.
void EventFile::Append(const std::string& lines) {
    const std::filesystem::path path = engine::Paths::Data() / FileName;
    if (const std::error_code failure = engine::AppendWholly(path, lines)) {
        if (!engine::IsDiskFull(failure) && !std::exchange(hasFailed, true)) {
            engine::Log::Warning("{} could not be written: {}", FileName, failure.message());
        }
        return;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(engine::Reachable(path), error);
    if (!error && size > LargestSize) DropOlderHalf(path);
}

void EventFile::Write(const std::string& event, const Parameters& parameters) {
    // Without a decision the optional is empty, which does not equal false, so the line goes on to
    // wait.
    if (isCollecting == false) return;
    const std::string time = Halvenir::Serialization::Json::FormatDateTime(engine::Time::UtcNow());
    std::string line = ToJson({{"time", time}, {"source", source}, {"event", event}});
    // Goes in before the closing brace, because a `Parameter` cannot hold an object.
    line.insert(line.size() - 1, R"(,"parameters":)" + ToJson(parameters));
    line += '\n';
    if (isCollecting.has_value()) {
        Append(line);
    } else if (waitingLines.size() < MostWaitingBytes) {
        waitingLines += line;
    }
}

void EventFile::SetCollecting(bool value) {
    isCollecting = value;
    // Emptied on either decision, so a refusal discards the lines for good and a second consent
    // does not write them twice.
    const std::string lines = std::exchange(waitingLines, {});
    if (value && !lines.empty()) Append(lines);
}

}  // namespace plugins
