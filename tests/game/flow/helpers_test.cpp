/*
 * Checks small helpers of the game flow: list moves and rounding, the tag test, the singleton,
 * tasks bound to moments, and the input hub. The first two are pure functions and run without a
 * game; the others build their objects by hand in a `GameTest`. Types declared inside a test are
 * registered with the engine before they are added or named in JSON.
 */
#include "engine/content/content_node.h"
#include "engine/scene/instantiate.h"
#include "game/flow/boot/singleton.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/helpers/layers_ext.h"
#include "game/flow/input/ui_input_system.h"
#include "game/flow/level/single_task.h"
#include "game/support/game_test.h"

using engine::Object;
using testing::ElementsAre;

namespace {

using FlowHelpersTest = GameTest;

TEST(ExtensionMethodsTest, ItemsMoveWithinAList) {
    // The target counts positions in the list before the move, and the item lands in front of what
    // stood there. From 0 to 2 puts 'a' before 'c', which gives "bacd"; a target of 4, the length,
    // means the end.
    const std::tuple<int, int, std::string> cases[] = {{0, 2, "bacd"}, {3, 1, "adbc"}, {1, 1, "abcd"}, {1, 4, "acdb"}};
    for (const auto& [from, to, result] : cases) {
        std::vector list{'a', 'b', 'c', 'd'};
        ExtensionMethods::Move(list, from, to);
        EXPECT_EQ(std::string(list.begin(), list.end()), result);
    }
    std::vector<int> empty;
    EXPECT_THROW(ExtensionMethods::MoveFirstToEnd(empty), std::out_of_range);
}

TEST(ExtensionMethodsTest, RoundingKeepsAtLeastOnePlaceAndGoesToEven) {
    // Zero places are treated as one. All three inputs are exact in binary and lie halfway between
    // two results, so they show the rule for ties: 2.25 goes down to 2.2, 2.75 up to 2.8.
    EXPECT_FLOAT_EQ(ExtensionMethods::RoundToDecimalPlace(2.25f, 0), 2.2f);
    EXPECT_FLOAT_EQ(ExtensionMethods::RoundToDecimalPlace(2.75f, 1), 2.8f);
    EXPECT_FLOAT_EQ(ExtensionMethods::RoundToDecimalPlace(0.125f, 2), 0.12f);
}

TEST_F(FlowHelpersTest, OnlyAnObjectOnTheCarsLayerIsJudgedByItsRoot) {
    const auto car = Object::Create("Car");
    car->SetTag("Bot");
    const auto door = Object::Create("Door", car);
    // The tag is on the root only. Off the Vehicle layer the door is judged by its own tag, which
    // is not set.
    EXPECT_FALSE(Ext::IsPlayerOrBotTag(*door));
    door->SetLayer(engine::Layers::Index("Vehicle"));
    EXPECT_TRUE(Ext::IsPlayerOrBotTag(*door));
}

TEST_F(FlowHelpersTest, ASecondSingletonRemovesItself) {
    struct Lonely : Singleton<Lonely> {};
    engine::TypeModule("Tests").Add<Lonely>("Lonely");
    const auto first = Object::Create("First")->Add<Lonely>();
    const auto second = Object::Create("Second")->Add<Lonely>();
    RunFrames(1);
    // The handle of a destroyed object reads as false, and the frame before this gives the removal
    // time to happen.
    EXPECT_FALSE(second);
    EXPECT_EQ(Lonely::Instance, first);
}

TEST_F(FlowHelpersTest, ATaskRunsAtItsOwnMoments) {
    // A local struct cannot reach the automatic variables of its function, so the counters are
    // static. They outlive the test, hence the refill for a repeated run.
    static std::array<int, 4> runs;
    runs.fill(0);
    struct TaskCounter : SingleTask {
        static void Describe(engine::Type<TaskCounter>& type) {
            type.Base<SingleTask>();
            type.Field("slot", &TaskCounter::slot);
        }
        void DoTask() override { ++runs.at(slot); }
        std::size_t slot = 0;
    };
    engine::TypeModule("Tests").Add<TaskCounter>("TaskCounter", &TaskCounter::Describe);
    const auto holder = Object::Create("Holder")->Add<SingleTaskHolder>();
    engine::ContentNode::Parse(R"({"tasks": [{"$type": "TaskCounter", "slot": 0},
        {"$type": "TaskCounter", "slot": 1, "invokeType": "OnStartLevel"},
        {"$type": "TaskCounter", "slot": 2, "invokeType": "OnEnable"},
        {"$type": "TaskCounter", "slot": 3, "invokeType": ["OnEnable", "OnDisable"]}]})",
                               "holder")
        .ReadFields(engine::ValueOf(*holder));
    // The tasks were read after the holder had been added, so just these two switches count: slot
    // 2 runs once on enabling, and slot 3 once on each switch. Slot 0 names no moment and slot 1
    // waits for a level's start.
    holder->SetEnabled(false);
    holder->SetEnabled(true);
    EXPECT_THAT(runs, ElementsAre(0, 0, 1, 2));
}

TEST_F(FlowHelpersTest, TheInputHubServesTheFirstButtonOfAnAction) {
    using namespace UI_InputSystem::Base;
    // Neither button names an action, so both fall to OnTouch. The hub keeps the first and reports
    // the second.
    WriteContent("inputs.json", R"({"children": [
        {"name": "First", "components": {"UIInputButton": {"buttonType": "Click"}}},
        {"name": "Second", "components": {"UIInputButton": {"buttonType": "Hold"}}}]})");
    const auto button =
        engine::Instantiate(engine::Assets::LoadTemplate("inputs"))->GetInChildren<UI_Inputs::UIInputButton>();
    const auto hub = Object::Create("Hub")->Add<UIInputSystem>();
    ExpectError("Duplicates of OnTouch InputAction on sceneObject Second!");

    int clicks = 0;
    hub->AddOnClickEvent(ButtonAction::OnTouch, hub.Get(), [&] { ++clicks; });
    // A button of type Click reads false while it is held, true once it is let go, and false again
    // a moment later.
    button->OnPointerDown({});
    EXPECT_FALSE(hub->GetButton(ButtonAction::OnTouch));
    button->OnPointerUp({});
    EXPECT_TRUE(hub->GetButton(ButtonAction::OnTouch));
    RunFrames(2);
    EXPECT_FALSE(hub->GetButton(ButtonAction::OnTouch));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hub->GetAxisHorizontal(JoyStickAction::JoyDirection), 0);
    // An axis without a joystick reads 0, but listening to an action that no button serves throws.
    EXPECT_THROW(hub->AddOnTouchEvent(ButtonAction::OnTouchTutorialPanel, hub.Get(), [] {}), std::out_of_range);
}

}  // namespace
