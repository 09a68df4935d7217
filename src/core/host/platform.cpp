/*
 * Reads the platform number from the packaged content on first use, remembers it, and translates
 * numbers into names.
 */
#include "core/host/platform.h"

#include <sstream>

#include "engine/platform/paths.h"

namespace Halvenir {

int Platform::Current() {
    // Both the initial -1 and the -2 of a missing file are negative, so a missing file is looked
    // for again on each call. Malformed text gives 0, which is kept.
    if (current < 0) ReloadCurrentPlatformFile();
    return current;
}

std::string_view Platform::GetPlatformName(int platform) {
    switch (platform) {
        case iOS: return "iOS";
        case tvOS: return "tvOS";
        case Android: return "Android";
        case Amazon: return "Amazon";
        case WSAPlayer: return "WSAPlayer";
        case macOS: return "macOS";
        case WindowsStandalone: return "WindowsStandalone";
        case Linux: return "Linux";
        case WebGL: return "WebGL";
        case SamsungTV: return "SamsungTV";
        case Switch: return "Nintendo Switch";
        default: return "Unknown";
    }
}

int Platform::ReadPlatformFile() {
    const auto text = engine::Paths::ReadContent(PlatformFileResourcePath);
    if (!text) return MissingPlatformFile;
    std::istringstream words(*text);
    int platform = Unknown;
    std::string rest;
    // The text must be a single number: "3" gives 3, while "3 x" and "abc" give `Unknown`.
    return words >> platform && !(words >> rest) ? platform : Unknown;
}

}  // namespace Halvenir
