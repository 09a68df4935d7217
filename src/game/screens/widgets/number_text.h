#pragma once

#include <string>

/// The ways in which the screens write numbers.
namespace NumberText {

/// Rounded, with commas between the thousands.
std::string Grouped(double value);
/// Hours of the day, minutes and seconds, as in "01:02:04".
std::string Clock(float seconds);

}  // namespace NumberText
