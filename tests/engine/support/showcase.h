#pragma once

#include "engine/render/shapes/route.h"
#include "engine/render/texture.h"
#include "engine/support/sandbox.h"

/// A route that swings from side to side and up and down along the z axis, starting level and straight.
struct WindingRoute : engine::Component, engine::Route {
    float RouteLength() override { return length; }
    engine::RoutePoint RouteAt(float distance) override;

    float length = 1000;
};

/// Restarts the sandbox with a scene like one of the game's: a road with scenery, cars, smoke and sparks.
void LoadShowcase(Sandbox& sandbox);

/// Draws the screen. With SCRAPLINE_TEST_PICTURES set to a folder, a picture that has a name is kept there.
engine::Bitmap TakeTestPicture(const std::string& name = "");
