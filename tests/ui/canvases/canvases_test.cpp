/*
 * Checks how canvases are sized, inset and ordered, from configuration text to measured results.
 * The first test calls the inset calculation directly on a made-up screen; the others boot the
 * core, load windows as content and read their canvases back through the window manager. Screen
 * size and safe area are set through static calls on Screen, so they have to be in place before
 * the layout that depends on them is computed.
 */
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/support/showcase.h"
#include "ui/canvases/safe_area.h"
#include "ui/support/windows_test.h"

namespace {

using namespace Halvenir::UI;
using namespace Halvenir::UI::Configuration;
using engine::Screen;

using CanvasesTest = WindowsTest;

TEST_F(CanvasesTest, EachModeHasItsOwnInsets) {
    using enum SafeAreaMode;
    struct Case {
        SafeAreaMode mode;
        engine::Int2 screen;
        /// Pixels at the top that are not safe.
        float notch;
        // Zero sets no limit: the same 1080 by 2340 screen gives 210 a side without a cap and 100
        // a side with a cap of 100.
        int cap;
        engine::Vec2 reference;
        float top;
        float bottom;
    };
    // The canvas mode halves the spare height, (2340 - 1920) / 2 = 210. The screen mode works in
    // pixels, 1170 - 45 = 1125. Hybrid scales the safe area by the larger of its two ratios to
    // 1080 by 1920: 540 by 1125 doubles to 1080 by 2250 and its notch to 90, while 720 by 960
    // takes 2 from the height, not 1.5 from the width.
    for (const Case& each :
         {Case{Disabled, {1080, 2340}, 90, 0, {1080, 1920}, 0, 0},
          Case{CanvasConfiguration, {540, 960}, 0, 0, {1080, 1920}, 0, 0},
          Case{CanvasConfiguration, {1080, 2340}, 0, 0, {1080, 2340}, 210, 210},
          Case{CanvasConfiguration, {1080, 2340}, 0, 100, {1080, 2340}, 100, 100},
          Case{ScreenSafeArea, {540, 1170}, 45, 0, {540, 1125}, 45, 0},
          Case{Hybrid, {540, 1170}, 45, 0, {1080, 2250}, 90, 0}, Case{Hybrid, {720, 960}, 0, 0, {1440, 1920}, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(each.mode));
        Screen::SetSize(each.screen);
        // The rectangle runs from its lowest to its highest corner with y pointing up, so taking
        // the notch off the maximum cuts the top.
        Screen::SetSafeArea({{0, 0}, engine::Vec2(each.screen) - engine::Vec2(0, each.notch)});
        UIConfigNode node;
        node.safeAreaMode = each.mode;
        node.maximumCanvasSafeAreaOffset = each.cap;
        const SafeAreaLayout layout = CalculateSafeArea({"main", 1080, 1920}, node);
        EXPECT_LT(engine::Distance(layout.referenceResolution, each.reference), 0.01);
        EXPECT_NEAR(layout.insets.top, each.top, 0.01);
        EXPECT_NEAR(layout.insets.bottom, each.bottom, 0.01);
        EXPECT_EQ(layout.isShrank, each.top > 0);
    }
}

TEST_F(CanvasesTest, WindowsKeepClearOfANotchAndTheirBackgroundsCoverIt) {
    options.screenSize = {540, 1170};
    BootWindows(R"("safeAreaMode": "Hybrid")");
    Screen::SetSafeArea({{0, 20}, {540, 1120}});
    bool hasRestarted = false;
    // The restart lies between the new safe area and the loading of the windows, and it ends in a
    // callback, so the test has to run frames until that arrives.
    Core::Deinitialize([&] { Core::Initialize([&](bool) { hasRestarted = true; }); });
    ASSERT_TRUE(RunUntil([&] { return hasRestarted; }));

    LoadWindows({R"({"components": {"HudWindow": {"key": "Hud", "visibleOnActivation": true}},
                     "children": [{"name": "Background", "components": {"Image": {"color": "#2b6cb0"},
                                       "SafeAreaStretch": {"stretchToTheBottom": false}}},
                                  {"template": "ui/kit/title", "with": {"text": "Top", "anchor": "Top",
                                       "position": [0, -80]}},
                                  {"template": "ui/kit/title", "with": {"text": "Bottom", "anchor": "Bottom",
                                       "position": [0, 80]}}]})"});
    RunFrames(1);
    TakeTestPicture("safe_area_notch");
    const auto heights = [](const engine::Object& object) {
        const engine::Rect area = object.Get<engine::Rectangle>()->Area();
        return std::vector{engine::Canvas::PointToScreen(object, area.min)->y,
                           engine::Canvas::PointToScreen(object, area.max)->y};
    };
    EXPECT_THAT(heights(Find("Hud").Owner()), testing::Pointwise(testing::FloatNear(0.01f), {20, 1120}));
    // The background reaches one pixel past the screen's top edge at 1170, but keeps the window's
    // lower edge at 20 because its stretch to the bottom is turned off.
    EXPECT_THAT(heights(*Find("Hud").Owner().Child(0)), testing::Pointwise(testing::FloatNear(0.01f), {20, 1171}));
}

TEST_F(CanvasesTest, CanvasesSplitAndMergeAroundAWindowOfAnotherKind) {
    BootWindows(R"("useCanvasHierarchy": true, "alternativeCanvases": [{"name": "other"}])");
    LoadWindows({WindowOf("HudWindow", "Low"), WindowOf("HudWindow", "High", R"("renderOffset": 2)"),
                 WindowOf("HudWindow", "Middle", R"("renderOffset": 1, "alternativeCanvas": "other")")});
    const auto orders = [] {
        return std::vector{Find("Low").Canvas()->Order(), Find("Middle").Canvas()->Order(),
                           Find("High").Canvas()->Order()};
    };
    // The windows are shown out of order on purpose: the render offsets decide the result, not the
    // order of the calls.
    for (const char* key : {"High", "Low", "Middle"}) Find(key).ShowWithoutTransition();
    EXPECT_THAT(orders(), testing::ElementsAre(0, 10, 20));
    Find("Middle").HideWithoutTransition();
    // With the other kind gone from between them, Low and High share order 0 again, and their
    // sibling order alone keeps High in front. A hidden window's canvas reports -1.
    EXPECT_THAT(orders(), testing::ElementsAre(0, -1, 0));
    EXPECT_LT(Find("Low").Owner().SiblingIndex(), Find("High").Owner().SiblingIndex());
}

TEST_F(CanvasesTest, AnOlderNodeIsUpgradedAndGetsItsOwnCamera) {
    WriteContent("Older.json", WindowOf("FreeWindow", "Older"));
    Boot(R"({"UI": {"predefinedWindowsConfiguration": {"preloadedWindowsTemplatesPaths": ["Older"],
             "loadingWindow": {"windowTemplatePath": "Older"},
             "activityWindow": {"windowTemplatePath": "UI/PredefinedWindows/ActivityWindow"}}}})");
    // "Older" is named both as a preloaded window and as the loading window, yet it counts once;
    // the activity window is the second.
    EXPECT_EQ(Manager().GetWindows().size(), 2U);
    EXPECT_TRUE(Manager().FindActivityWindow());
    EXPECT_EQ(Find("Older").Canvas()->GetCamera(), Manager().Camera());
    EXPECT_EQ(Manager().Camera()->layers, engine::LayerMask::Of(Manager().Layer()));
}

}  // namespace
