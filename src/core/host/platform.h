#pragma once

#include <array>
#include <string_view>

namespace Halvenir {

/// The platform that the application was built for, by the number in its packaged content.
class Platform {
public:
    static constexpr int Unknown = 0;
    static constexpr int iOS = 1;
    static constexpr int tvOS = 2;
    static constexpr int Android = 3;
    static constexpr int Amazon = 4;
    static constexpr int Windows = 5;
    static constexpr int WSAPlayer = Windows;
    static constexpr int macOS = 7;
    static constexpr int WindowsStandalone = 8;
    static constexpr int Linux = 9;
    static constexpr int WebGL = 10;
    static constexpr int SamsungTV = 11;
    static constexpr int Switch = 12;

    static constexpr std::array AllPlatforms = {iOS,   tvOS,  Amazon,    Android, Windows, macOS, WindowsStandalone,
                                                Linux, WebGL, SamsungTV, Switch};
    static constexpr std::string_view PlatformFileResourcePath = "Core/BuildDefines/platformInfo.txt";

    /// Negative for as long as there is no platform file.
    static int Current();
    static std::string_view CurrentPlatformName() { return GetPlatformName(Current()); }
    static std::string_view GetPlatformName(int platform);

    static int ReadPlatformFile();
    static void ReloadCurrentPlatformFile() { current = ReadPlatformFile(); }

private:
    static constexpr int MissingPlatformFile = -2;

    static inline int current = -1;
};

}  // namespace Halvenir
