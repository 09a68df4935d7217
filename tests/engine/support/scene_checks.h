/*
 * Helps scene tests to spawn objects from JSON written in the test and to compare positions with a
 * tolerance.
 */
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"
#include "engine/support/sandbox.h"

/// Instantiates a template that is written out in the test.
inline engine::Ref<engine::Object> Spawn(const Sandbox& sandbox, std::string_view text) {
    // A new path for every call, across all tests of the process. Content is read once, so a
    // reused name could bring back an earlier template.
    static int count = 0;
    const std::string path = "spawned/" + std::to_string(++count);
    sandbox.WriteContent(path + ".json", text);
    return engine::Instantiate(engine::Assets::LoadTemplate(path));
}

inline testing::AssertionResult IsNear(const engine::Vec3& actual, const engine::Vec3& expected,
                                       float tolerance = 1e-3f) {
    // A distance that is not a number fails the comparison and so counts as not near.
    if (engine::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "it is " << actual.x << ", " << actual.y << ", " << actual.z;
}
