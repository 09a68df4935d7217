/*
 * Sets up a showcase scene on a winding route and takes pictures of it. The scene's route type and
 * content folder must be in place before it is loaded.
 */
#include "engine/support/showcase.h"

#include <cstdlib>

#include "engine/platform/paths.h"
#include "engine/render/graphics.h"
#include "engine/scene/scenes.h"

engine::RoutePoint WindingRoute::RouteAt(float distance) {
    const auto positionAt = [](float z) {
        // Height and sideways swing both start at 0 with no slope. The swing stays between 0 and
        // 28, the height between 0 and 4.
        return engine::Vec3(14 * (1 - std::cos(z / 110)), 4 * std::pow(std::sin(z / 200), 4), z);
    };
    // The distance is used directly as z, not measured along the curve. The direction comes from
    // the points 1 before and 1 after.
    return {positionAt(distance), engine::Normalize(positionAt(distance + 1) - positionAt(distance - 1))};
}

void LoadShowcase(Sandbox& sandbox) {
    engine::TypeModule("Tests").Add<WindingRoute>("WindingRoute");
    sandbox.options.contentFolders.push_back(engine::Paths::PackagedContent().parent_path() /
                                             "tests/engine/render/content");
    // The content folders are taken from the options at a start, so the added one needs a restart.
    sandbox.Restart();
    engine::Scenes::Load("showcase");
}

engine::Bitmap TakeTestPicture(const std::string& name) {
    engine::Bitmap picture = engine::Graphics::TakePicture();
    const char* folder = std::getenv("SCRAPLINE_TEST_PICTURES");
    if (folder && !name.empty()) picture.SavePng(std::filesystem::path(folder) / (name + ".png"));
    return picture;
}
