#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/canvas/controls/control.h"
#include "engine/content/assets.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/render/graphics.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"
#include "engine/support/showcase.h"

namespace {

using namespace engine;

/// An X server without a screen, which is the process's display for as long as this lives.
class VirtualDisplay {
public:
    VirtualDisplay()
        : server(popen("echo $$; exec Xvfb -displayfd 1 -screen 0 800x600x24 -nolisten tcp 2>/dev/null", "r")) {
        int number = 0;
        if (std::fscanf(server, "%d %d", &process, &number) != 2) throw std::runtime_error("Cannot start Xvfb.");
        setenv("DISPLAY", fmt::format(":{}", number).c_str(), 1);
    }

    ~VirtualDisplay() {
        kill(process, SIGTERM);
        pclose(server);
    }

private:
    std::FILE* server;
    pid_t process = 0;
};

class Windows : public EngineTest {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) unsetenv(name);
        options.display = DisplayMode::Window;
        options.title = "Showcase";
        options.screenSize = {270, 480};
    }

    /// Has another program act on the window, as a user would.
    static void Operate(const std::string& actions) {
        ASSERT_EQ(std::system(("timeout 30 xdotool search --sync --name Showcase " + actions).c_str()), 0);
    }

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
    EXPECT_LT(Distance(Input::FirstTouch()->position, Vec2(40, 380)), 1);

    const Ref<Object> gallery = Instantiate(Assets::LoadTemplate("ui/kit/gallery"));
    const Vec2 close = PointerRouter::TapPoint(*gallery->Find("Popup/Close")).value();
    Operate(fmt::format("mousemove --window %1 {} {} click 1", ToInt(close.x), Screen::Size().y - ToInt(close.y)));
    EXPECT_TRUE(RunUntilOtherThreads([&] { return !gallery->Find("Popup")->IsActive(); }));

    Operate("key Escape");
    EXPECT_TRUE(RunUntilOtherThreads([] { return Input::WasPressed(Key::Escape); }));

    Operate("windowsize %1 300 400");
    EXPECT_TRUE(RunUntilOtherThreads([] { return Screen::Size() == Int2(300, 400); }));
    EXPECT_EQ(Graphics::TakePicture().width, 300);
}

}  // namespace
