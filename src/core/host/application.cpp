/*
 * Answers questions about the running application from the engine's options and paths.
 */
#include "core/host/application.h"

#include "engine/platform/paths.h"
#include "engine/runtime/application.h"

namespace Halvenir::Engine {

bool Application::IsBatchMode() {
    return engine::Application::Current().Options().display != engine::DisplayMode::Window;
}

std::filesystem::path Application::DataPath() {
    const auto& folders = engine::Application::Current().Options().contentFolders;
    // The last content folder wins: with folders a and b this is b. The packaged content serves
    // only when none is given.
    return folders.empty() ? engine::Paths::PackagedContent() : folders.back();
}

std::filesystem::path Application::PersistentDataPath() {
    return engine::Paths::Data();
}

std::filesystem::path Application::TemporaryCachePath() {
    return engine::Paths::Data() / "cache";
}

}  // namespace Halvenir::Engine
