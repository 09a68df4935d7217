#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/date_time.h"

namespace Halvenir::Serialization::Json {

/// yyyy-MM-ddTHH:mm:ss.
std::string FormatDateTime(engine::DateTime time);
/// Takes yyyy-MM-dd, yyyy/MM/dd or MM/dd/yyyy, then optionally a time of day. A zone is accepted and ignored.
std::optional<engine::DateTime> ParseDateTime(std::string_view text);

/// [-][d.]hh:mm:ss[.fffffff].
std::string FormatTimeSpan(engine::TimeSpan span);
/// Also takes a number of days alone, and a time without seconds.
std::optional<engine::TimeSpan> ParseTimeSpan(std::string_view text);

}  // namespace Halvenir::Serialization::Json
