#include "app/program.h"

#include <csignal>

#include <fmt/format.h>

#include "app/types.h"
#include "core/config/config_tools.h"
#include "core/core.h"
#include "data/providers/salvage_check.h"
#include "engine/content/content_node.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/scene/scenes.h"

namespace app {

namespace {

engine::ApplicationOptions Prepare(engine::ApplicationOptions options) {
    RegisterTypes();
    engine::KeyValueStore::SetSalvageCheck(Halvenir::Data::UnsoundContainerKeys);
    // The damage that a car keeps is written at the end of a run, or of a start, and never before the store has saved.
    engine::KeyValueStore::SetPlayedGameFiles({"saved_damage.dat"});
    options.title = "Scrapline";
    if (options.contentFolders.empty()) options.contentFolders.push_back(engine::Paths::PackagedContent());
    return options;
}

}  // namespace

void PrepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}

Program::Program(engine::ApplicationOptions options) : application(Prepare(std::move(options))) {
    // Without it the framework would start on defaults, and the game fail far from the cause.
    const std::string_view configPath = Halvenir::Config::ConfigTools::RelativeConfigPath;
    if (!engine::Paths::ReadContent(configPath)) {
        throw engine::ContentError(fmt::format("There is no content file \"{}\".", configPath));
    }
    engine::Scenes::Load("Boot");
    Core::InitializeAutomatically();
}

}  // namespace app
