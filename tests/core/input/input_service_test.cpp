/*
 * Checks how long the input service's event system lives: past a scene load, until the core is
 * deinitialized, and not at all when the configuration turns it off.
 */
#include "core/input/input_service.h"

#include "core/support/core_test.h"
#include "engine/canvas/pointer.h"
#include "engine/scene/scenes.h"

namespace {

using InputServiceTest = CoreTest;

TEST_F(InputServiceTest, TheEventSystemOutlivesScenesButNotTheService) {
    WriteContent("scenes/Empty.json", R"({"objects": []})");
    Boot();
    const auto eventSystem = Core::Input()->EventSystem();
    engine::Scenes::Load("Empty");
    RunFrames(1);
    ASSERT_TRUE(eventSystem);
    EXPECT_EQ(eventSystem->Name(), "Event System");

    Core::Deinitialize();
    // Polls over frames, because the handle need not read as empty at once.
    EXPECT_TRUE(RunUntil([&] { return !eventSystem; }));
}

TEST_F(InputServiceTest, TheConfigurationCanDoWithoutOne) {
    Boot(R"({"inputConfig": {"createEventSystem": false}})");
    EXPECT_FALSE(Core::Input()->EventSystem());
}

}  // namespace
