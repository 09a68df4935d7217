/*
 * Builds a table of module names and versions, and looks single versions up in it by exact name,
 * without the channel after the slash.
 */
#include "sdk/publisher/versions.h"

#include "sdk/plugins/phone.h"

namespace Tarvex::Quenly {

// Built anew at each call. The last row asks the phone plug-in for the identifier, so VersionOf
// makes that call too.
std::vector<std::pair<std::string, std::string>> QNCoreModules::Table() {
    constexpr const char* FirstRelease = "1.0.0.0/beta";
    return {
        {"core", FirstRelease},
        {"data", FirstRelease},
        {"states", FirstRelease},
        {"ui", FirstRelease},
        {"store", FirstRelease},
        {"metadata", FirstRelease},
        {"privacy", FirstRelease},
        {"analytics", FirstRelease},
        {"remote_values", FirstRelease},
        {"advertisements", "0.1.6.0/beta"},
        {"vintrel_cross_promotion", "1.5.14.0/beta"},
        {"cross_promo_ovra", "2.0.5.0/beta"},
        {"Bundle Version", "0.0.44"},
        {"Product Name", "Vorlaxa"},
        {"Application Identifier", plugins::Phone::Current().device.ApplicationIdentifier()},
    };
}

std::string QNCoreModules::VersionOf(std::string_view module) {
    for (const auto& [name, version] : Table()) {
        if (name == module) return version.substr(0, version.find('/'));
    }
    return {};
}

}  // namespace Tarvex::Quenly
