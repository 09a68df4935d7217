/*
 * Builds single widgets from small JSON templates and checks their behaviour without starting the
 * whole game. Every test goes through Make, which stores the template as content, loads it by name
 * and hands back the wanted component. The test then drives that component directly and reads the
 * result from its text, alpha, position or recorded calls. The fixture registers the widget types
 * in its constructor, so the component names in the JSON are known before the first template is
 * loaded.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/render/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"
#include "game/screens/widgets/counter_effect.h"
#include "game/screens/widgets/fader.h"
#include "game/screens/widgets/render_helpers.h"
#include "game/screens/widgets/types.h"
#include "game/screens/widgets/ui_effect_manager.h"

namespace {

class WidgetsTest : public EngineTest {
protected:
    WidgetsTest() { RegisterWidgetTypes(); }

    template <class T>
    engine::Ref<T> Make(std::string_view content) {
        // The counter gives each call a name of its own, widget1, then widget2, so a test that
        // calls Make in a loop never gets an earlier template back.
        const std::string name = fmt::format("widget{}", ++count);
        WriteContent(name + ".json", content);
        return engine::Instantiate(engine::Assets::LoadTemplate(name))->Get<T>();
    }

    int count = 0;
};

TEST_F(WidgetsTest, ACountTakesItsShareOfTheLongestAndEndsOnItsNumber) {
    struct Case {
        float duration;
        float value;
        double seconds;
        const char* text;
    };
    // With a duration of 1 the expected time is value / 100: 30 takes 0.3 s and 12.5 takes 0.125
    // s. 500 is held to the full second, -50 takes 0.05 s, and a duration of 0 ends at once.
    // Decimals appear only for the fractional value, although showFloat00 is on for all.
    for (const Case& each : {Case{1, 30, 0.3, "+30%"},
                             {1, 500, 1, "+500%"},
                             {1, 12.5f, 0.125, "+12.50%"},
                             {1, -50, 0.05, "+-50%"},
                             {0, 40, 0, "+40%"}}) {
        const auto counter = Make<CounterEffect>(fmt::format(
            R"({{"components": {{"Text": {{}}, "CounterEffect": {{"label": ".", "duration": {}, "prefix": "+",
                "suffix": "%", "showFloat00": true}}}}}})",
            each.duration));
        RunFrames(1);
        const double start = engine::Time::RealNow();
        counter->SetValue(each.value);
        while (!counter->IsAnimFinished()) RunFrames(1);
        EXPECT_NEAR(engine::Time::RealNow() - start, each.seconds, 0.02) << each.text;
        EXPECT_EQ(counter->Get<engine::Text>()->GetText(), each.text);
    }
}

TEST_F(WidgetsTest, AFadeThatBeganInAStoppedGameEnds) {
    const auto fader = Make<Fader>(R"({"components": {"CanvasGroup": {},
        "Fader": {"canvasGroup": ".", "basicScreen": "Basic", "blackScreen": "Black"}},
        "children": [{"name": "Basic"}, {"name": "Black"}]})");
    std::vector<bool> news;
    fader->VisibilityChanged.AddUnowned([&](bool isVisible) { news.push_back(isVisible); });
    // Time is stopped before the fade begins, so a fade that advanced with game time would never
    // reach its end here.
    engine::Time::SetScale(0);
    RunFrames(2);

    fader->FadeInBlack();
    RunFrames(63);
    EXPECT_TRUE(fader->IsFadeIn());
    EXPECT_EQ(fader->Get<engine::CanvasGroup>()->Alpha(), 1);
    fader->FadeOut();
    RunFrames(63);
    EXPECT_FALSE(fader->Owner().IsActive());
    EXPECT_TRUE(fader->Owner().Find("Basic")->IsActive());
    EXPECT_EQ(news, (std::vector{true, false}));
}

TEST_F(WidgetsTest, CoinsComeFromTheirPoolAndGoBackToIt) {
    const auto effects = Make<UIEffectManager>(R"({"components": {"UIEffectManager": {
        "animFlyTarget": "Bank", "partsFlyImageList": ["A", "B"]}},
        "children": [{"name": "A", "active": false}, {"name": "B", "active": false},
                     {"name": "Bank", "position": [0, 900, 0]}]})");
    const auto coin = effects->Owner().Find("B");
    // The second round needs the same coin again, so it fails if the first flight did not return
    // it. A coin keeps the x it started from and takes its height from Bank: (100, 50, 0) ends at
    // (100, 900, 0).
    for (const float x : {100.0f, 200.0f}) {
        effects->AddCurrencyEffect_Up({x, 50, 0}, 5);
        EXPECT_TRUE(coin->IsActive());
        RunFrames(70);
        EXPECT_FALSE(coin->IsActive());
        EXPECT_EQ(coin->Position(), engine::Vec3(x, 900, 0));
    }
}

TEST_F(WidgetsTest, TheBlurChainsItsPassesAtGrowingOffsets) {
    // Draws nothing. It checks that each pass reads the texture the previous one wrote, beginning
    // with the picture, and never writes to its own source.
    struct Recorder : engine::ScreenEffects {
        engine::Texture& Picture() override { return picture; }
        void Blur(const engine::Texture& source, engine::Texture& target, float offset) override {
            EXPECT_EQ(&source, last);
            EXPECT_NE(&source, &target);
            last = &target;
            passes.emplace_back(target.Width(), offset);
        }
        void Grade(const engine::Grading&) override {}

        engine::Texture picture{1080, 1920};
        const engine::Texture* last = &picture;
        std::vector<std::pair<int, float>> passes;
    } recorder;

    Make<RenderFeature::KawaseBlur>(
        R"({"components": {"KawaseBlur": {"blurPasses": 4, "downsample": 2, "copyToFramebuffer": true}}})")
        ->Apply(recorder);
    // Downsampling by 2 makes 1080 / 2 = 540 for the first three passes, and the last one returns
    // to the full width. The offsets are halves, which floats hold exactly, so comparing with ==
    // is sound.
    EXPECT_EQ(recorder.passes, (decltype(recorder.passes){{540, 1.5f}, {540, 1.5f}, {540, 2.5f}, {1080, 3.5f}}));
}

}  // namespace
