#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/utility/remote_range.h"

/// The reading of remote values and SDK parameters, which is the same in every locale.
namespace plugins {

using Halvenir::Utility::ParseNumber;
using Halvenir::Utility::Trim;

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
/// Keeps empty parts.
std::vector<std::string> Split(std::string_view text, char separator);

}  // namespace plugins
