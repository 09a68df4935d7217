/*
 * Opens a real window on a virtual display and lets another program click, type and resize it.
 * Since that input arrives from outside the test, each step waits until the engine has noticed it.
 * The first test has no display at all and checks the error message instead.
 */
#include "engine/canvas/controls/control.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"
#include "engine/support/showcase.h"
#include "engine/support/virtual_display.h"

namespace {

using namespace engine;

class Windows : public EngineTest {
protected:
    void SetUp() override {
        VirtualDisplay::ForgetOtherDisplays();
        options.display = DisplayMode::Window;
        // Operate finds the window by this title, so the two must match.
        options.title = "Showcase";
        options.screenSize = {270, 480};
    }

    /// Has another program act on the window, as a user would.
    static void Operate(const std::string& actions) { ASSERT_TRUE(VirtualDisplay::Operate("Showcase", actions)); }

    // Belongs to the fixture so that it is still there during TearDown. Stays empty unless a test
    // needs a window.
    std::optional<VirtualDisplay> display;
};

TEST_F(Windows, WithoutADisplayTheMessageNamesTheWayOut) {
    EXPECT_THAT([&] { Restart(); }, testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("--headless")));
}

using WindowsSlow = Windows;

TEST_F(WindowsSlow, RealWindowDrawsAndTakesClicksKeysAndANewSize) {
    display.emplace();
    LoadShowcase(*this);
    Graphics::SetQualityLevel(Quality::Low);
    RunFrames(2);
    EXPECT_GT(Graphics::LastCounts().triangles, 1000);

    Operate("windowfocus %1 mousemove --window %1 40 100 click 1");
    ASSERT_TRUE(RunUntilOtherThreads([] { return Input::FirstTouch() != nullptr; }));
    // The mouse counts from the top and touches from the bottom: 480 - 100 = 380.
    EXPECT_LT(Distance(Input::FirstTouch()->position, Vec2(40, 380)), 1);

    const Ref<Object> gallery = Instantiate(Assets::LoadTemplate("ui/kit/gallery"));
    const Vec2 close = PointerRouter::TapPoint(*gallery->Find("Popup/Close")).value();
    // The tap point is turned back into the mouse's direction.
    Operate(fmt::format("mousemove --window %1 {} {} click 1", ToInt(close.x), Screen::Size().y - ToInt(close.y)));
    EXPECT_TRUE(RunUntilOtherThreads([&] { return !gallery->Find("Popup")->IsActive(); }));

    Operate("key Escape");
    EXPECT_TRUE(RunUntilOtherThreads([] { return Input::WasPressed(Key::Escape); }));

    Operate("windowsize %1 300 400");
    EXPECT_TRUE(RunUntilOtherThreads([] { return Screen::Size() == Int2(300, 400); }));
    EXPECT_EQ(Graphics::TakePicture().width, 300);
}

}  // namespace
