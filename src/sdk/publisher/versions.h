#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarvex::Quenly {

/// The version of the SDK itself.
struct QNSDKVersion {
    static constexpr const char* Version = "1.45.1";
};

/// What the application is made of, for crash reports and attribution.
class QNCoreModules {
public:
    /// Each module with its version, then the application's own facts.
    static std::vector<std::pair<std::string, std::string>> Table();
    /// Without its channel; empty for a module that is not in the table.
    static std::string VersionOf(std::string_view module);
};

}  // namespace Tarvex::Quenly
