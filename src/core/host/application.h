#pragma once

#include <filesystem>

namespace Halvenir::Engine {

/// Facts about the running application, readable from any thread.
class Application {
public:
    static constexpr bool ApplicationIsPlaying = true;
    static constexpr bool IsDevelopmentBuild = false;

    /// Whether it runs without a window.
    static bool IsBatchMode();

    /// Both are the folder of the packaged content.
    static std::filesystem::path DataPath();
    static std::filesystem::path StreamingAssetsPath() { return DataPath(); }

    static std::filesystem::path PersistentDataPath();
    static std::filesystem::path TemporaryCachePath();
};

}  // namespace Halvenir::Engine
