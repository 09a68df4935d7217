#include "app/program.h"

#include "app/types.h"
#include "core/core.h"
#include "engine/platform/paths.h"
#include "engine/scene/scenes.h"

namespace app {

namespace {

engine::ApplicationOptions Prepare(engine::ApplicationOptions options) {
    RegisterTypes();
    options.title = "Scrapline";
    if (options.contentFolders.empty()) options.contentFolders.push_back(engine::Paths::PackagedContent());
    return options;
}

}  // namespace

Program::Program(engine::ApplicationOptions options) : application(Prepare(std::move(options))) {
    engine::Scenes::Load("Boot");
    Core::InitializeAutomatically();
}

}  // namespace app
