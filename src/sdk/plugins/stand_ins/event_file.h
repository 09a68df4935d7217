#pragma once

#include <optional>

#include "sdk/plugins/parameters.h"

namespace plugins {

/// One stand-in's share of the event file, in which each line is a JSON object with "time", "source", "event" and
/// "parameters". A file that grows too large loses its older half.
class EventFile {
public:
    /// In the data folder.
    static constexpr std::string_view FileName = "events.jsonl";
    static constexpr std::size_t LargestSize = 1 << 20;

    /// Without a decision on collecting, lines wait in memory for one.
    EventFile(std::string source, std::optional<bool> isCollecting)
        : source(std::move(source)), isCollecting(isCollecting) {}

    void Write(const std::string& event, const Parameters& parameters = {});
    /// Writes or drops the lines that wait.
    void SetCollecting(bool value);

private:
    void Append(const std::string& lines);

    std::string source;
    std::optional<bool> isCollecting;
    std::string waitingLines;
    /// Whether a write failed for another reason than a full disk.
    bool hasFailed = false;
};

}  // namespace plugins
