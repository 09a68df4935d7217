#pragma once

#include <string>

namespace Halvenir::Diagnostics {

/// Stopwatches by name, whose results go to the log. For the main thread.
class Performance {
public:
    static void StartExecution(const std::string& key);
    static void EndExecution(const std::string& key);
};

}  // namespace Halvenir::Diagnostics
