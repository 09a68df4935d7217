/*
 * Plays clips, animator graphs and tweens on objects made from JSON and looks at them after a
 * known number of frames. `MakeLamp` writes a template with an `AnimatedLamp`, whose fields and
 * methods are what tracks and events reach by name, and adds the component under test. Sixty
 * frames make one second, so the expected values can be worked out from the keys. Faulty curves,
 * graphs and tracks are expected to fail as they load, except where only the object at hand lacks
 * the component.
 */
#include <fmt/core.h>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/canvas/rectangle.h"
#include "engine/content/content_node.h"
#include "engine/math/color.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"

namespace engine {
namespace {

class AnimatedLamp : public Component {
public:
    static void Describe(Type<AnimatedLamp>& type) {
        type.Field("color", &AnimatedLamp::color);
        type.Field("power", &AnimatedLamp::power);
        type.Method("SetPower", &AnimatedLamp::SetPower);
        type.Method("Count", &AnimatedLamp::Count);
        type.Method("Vanish", &AnimatedLamp::Vanish);
    }

    // Clamps to 0..1, which lets a test tell a value that came through here from one written
    // straight to the field.
    void SetPower(float value) { power = Clamp01(value); }
    void Count() { ++count; }
    // Destroys the owner at once, and so also the player that is in the middle of calling this.
    void Vanish() { Owner().DestroyNow(); }

    Color color;
    float power = 0;
    int count = 0;
};

class AnimationTest : public EngineTest {
protected:
    // The type must be registered before a template that names "AnimatedLamp" is loaded.
    AnimationTest() { TypeModule("Tests").Add<AnimatedLamp>("AnimatedLamp"); }

    /// A lamp at x = 10 with a child "Glow" and one more component.
    Ref<Object> MakeLamp(const std::string& component) {
        // `component` lands inside "components" after a comma, so it must be one or more whole
        // members without a comma at the end.
        WriteContent("lamp.json", R"({"position": [10, 0, 0], "children": [{"name": "Glow"}],
                                      "components": {"AnimatedLamp": {}, )" +
                                      component + "}}");
        return Instantiate(Assets::LoadTemplate("lamp"));
    }
};

Curve ReadCurve(std::string_view text) {
    return ContentNode::Parse(text, "curve").As<Curve>();
}

TEST_F(AnimationTest, CurvesAreShortToWrite) {
    // Plain keys are joined by straight lines: halfway from (2, 1) to (3, 0) gives 0.5 at 2.5, and
    // 2.25 gives 0.75. Outside the keys the nearest one holds, and of two keys at one time the
    // later wins. Keys of four numbers carry slopes: from a flat start to slope 4 at (2, 4) the
    // curve is time squared, hence 2.25 at 1.5. A time that is not a number gives the first value.
    const struct {
        const char* text;
        float time;
        float value;
    } cases[] = {
        {"3", -5, 3},
        {"[[0, 0], [2, 1], [3, 0]]", 0.5f, 0.25f},
        {"[[0, 0], [2, 1], [3, 0]]", 2.25f, 0.75f},
        {"[[0, 0], [2, 1], [3, 4]]", 9, 4},
        {"[[0, 0], [1, 0], [1, 5], [2, 5]]", 1, 5},
        {"[[0, 0, 0, 0], [2, 4, 4, 4]]", 1.5f, 2.25f},
        {R"("easeOut")", 0.5f, 0.75f},
        {R"({"smooth": [[0, 0], [1, 1], [5, 1]]})", 0.25f, 0.15625f},
        {R"({"smooth": [[0, 0], [1, 1], [5, 1]]})", 2, 1},
        {"[[0, 7], [1, 8]]", std::nanf(""), 7},
    };
    for (const auto& [text, time, value] : cases) EXPECT_NEAR(ReadCurve(text).Evaluate(time), value, 1e-5) << text;
    // Refused are keys that go back in time, a key without a value and an unknown name.
    for (const char* text : {"[[1, 0], [0, 1]]", "[[1]]", R"("wobbly")"}) {
        EXPECT_THROW(ReadCurve(text), ContentError) << text;
    }
}

TEST_F(AnimationTest, AClipDrivesTransformsAndFieldsAndEndsOnItsLastKeys) {
    const auto lamp = MakeLamp(R"("AnimationPlayer": {"playOnEnable": true, "clip": {"tracks": [
        {"property": "position.x", "keys": [[0, 0], [1, 4]], "relative": true},
        {"property": "rotation.x", "keys": [[0, 0], [1, 180]]},
        {"property": "AnimatedLamp.color.a", "keys": [[0, 1], [1, 0]]},
        {"property": "AnimatedLamp.power", "keys": [[0, 0], [1, 9]]},
        {"path": "Glow", "property": "scale", "keys": [[0, 1], [1, 3]]},
        {"path": "Glow", "property": "active", "keys": [[0.9, 1], [0.9, 0]]}]}})");
    const auto player = lamp->Get<AnimationPlayer>();
    // Half a second in, the relative track adds 2 to the rest position of 10. The power track
    // stands at 4.5, which the setter cuts to 1.
    RunFrames(30);
    EXPECT_NEAR(lamp->LocalPosition().x, 12, 1e-3);
    EXPECT_NEAR(lamp->Get<AnimatedLamp>()->color.a, 0.5f, 1e-3);
    EXPECT_EQ(lamp->Get<AnimatedLamp>()->power, 1) << "The setter was passed over.";
    EXPECT_TRUE(player->IsPlaying() && lamp->Child(0)->IsActive());

    // With 62 frames the clip is past its end, so exact equality with the last keys shows that it
    // stops on them and not at the last frame before.
    RunFrames(32);
    EXPECT_FALSE(player->IsPlaying() || lamp->Child(0)->IsActive());
    EXPECT_EQ(lamp->Child(0)->LocalScale(), Vec3(3));
    EXPECT_NEAR(lamp->Up().y, -1, 1e-4);

    player->Play();
    RunFor(2);
    // 10 + 4 again; a replay that began where the first pass ended would arrive at 18.
    EXPECT_NEAR(lamp->LocalPosition().x, 14, 1e-3) << "A replay starts from the same rest position.";
}

TEST_F(AnimationTest, ARelativeMoveFollowsTheLayoutOfACanvas) {
    const auto frame = Rectangle::Of(*Object::Create("Frame"));
    frame->SetSize({100, 100});
    const auto lamp = MakeLamp(R"("AnimationPlayer": {"playOnEnable": true, "clip": {"tracks": [
        {"property": "position.x", "keys": [[0, 0], [1, 30]], "relative": true}]}})");
    lamp->SetParent(&frame->Owner());
    const auto rectangle = Rectangle::Of(*lamp);
    rectangle->Pin({1, 1}, {-5, 0}, {10, 10});
    RunFor(0.5);
    frame->SetSize({400, 100});
    RunFor(0.6);
    // The pin's offset of -5 plus the last key's 30. The frame is widened halfway through, so a
    // rest position that ignored the new layout would miss this.
    EXPECT_NEAR(rectangle->AnchoredPosition().x, 25, 1e-3);
}

TEST_F(AnimationTest, EventsFireOncePerPassAndOnlyRealTimeClipsIgnoreTheTimeScale) {
    const auto lamp = MakeLamp(R"("AnimationPlayer": {"playOnEnable": true, "clip": {"loop": true, "length": 0.5,
        "events": [{"time": 0, "call": "Count"}, {"time": 0.4, "call": "Count"}]}})");
    RunFor(1.2);
    // In 1.2 seconds of a loop of 0.5 the events fall at 0, 0.4, 0.5, 0.9 and 1.0; the next would
    // be at 1.4.
    EXPECT_EQ(lamp->Get<AnimatedLamp>()->count, 5);

    Time::SetScale(0);
    RunFor(1);
    EXPECT_EQ(lamp->Get<AnimatedLamp>()->count, 5);
    lamp->Get<AnimationPlayer>()->realTime = true;
    RunFor(1);
    // The clip goes on from 1.2 to 2.2 and meets 1.4, 1.5, 1.9 and 2.0, four more. The second
    // spent at scale 0 added nothing.
    EXPECT_EQ(lamp->Get<AnimatedLamp>()->count, 9);
}

TEST_F(AnimationTest, AFaultyTrackIsNamedAndAnEventMayDestroyThePlayer) {
    // The lamp has no `CanvasGroup`, yet the clip still runs to its events. Both events share one
    // time, so the player is destroyed with "Count" still due.
    const auto lamp = MakeLamp(R"("AnimationPlayer": {"playOnEnable": true, "clip": {
        "tracks": [{"property": "CanvasGroup.alpha", "keys": 1}, {"path": "Glow", "property": "scale", "keys": 2}],
        "events": [{"time": 0.1, "call": "Vanish"}, {"time": 0.1, "call": "Count"}]}})");
    ExpectError("CanvasGroup.alpha");
    lamp->Child(0)->DestroyNow();
    RunFor(0.2);
    EXPECT_FALSE(lamp);
}

TEST_F(AnimationTest, AnAnimatorFollowsTriggersAndHoldsThoseThatComeEarly) {
    const auto lamp = MakeLamp(R"("Animator": {"graph": {"on": {"Enable": "Enabling"}, "states": {
        "Hidden": {},
        "Enabling": {"next": "Shown", "clip": {"tracks": [{"property": "scale", "keys": [[0, 0], [0.5, 2]]}]}},
        "Shown": {"tag": "Enable", "on": {"Disable": "Hidden"}}}}})");
    const auto animator = lamp->Get<Animator>();
    animator->SetTrigger("Enable");
    // A state without a "tag" goes by its name, while "Shown" answers to the tag "Enable".
    EXPECT_EQ(animator->NextTag(), Animator::Hash("Enabling"));
    // "Enabling" has no answer to this trigger. It is held until "Shown" is reached, which then
    // passes straight on to "Hidden".
    animator->SetTrigger("Disable");

    std::vector<int> tags{animator->CurrentTag()};
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        if (animator->CurrentTag() != tags.back()) tags.push_back(animator->CurrentTag());
    }
    EXPECT_THAT(tags, testing::ElementsAre(Animator::Hash("Hidden"), Animator::Hash("Enabling"),
                                           Animator::Hash("Enable"), Animator::Hash("Hidden")));
    // "Hidden" has no clip, so the scale stays at the last key of "Enabling".
    EXPECT_EQ(lamp->LocalScale(), Vec3(2));

    animator->SetTrigger("Enable");
    RunFrames(1);
    animator->SetEnabled(false);
    // Disabling returns the animator to its first state without waiting for a frame.
    EXPECT_EQ(animator->CurrentTag(), Animator::Hash("Hidden"));
}

TEST_F(AnimationTest, AGraphThatNamesNoStateOrATrackOfNoPropertyIsRefused) {
    WriteContent("graph.json", R"({"states": {"Idle": {"next": "Nowhere"}}})");
    EXPECT_THROW(Assets::Load<AnimatorGraph>("graph"), ContentError);

    // No object could have these, whatever the clip is played on.
    for (const char* property : {"#nonexistent", "AnimatedLamp.size", "Lamp.glow", "position.q"}) {
        SCOPED_TRACE(property);
        WriteContent("clip.json", fmt::format(R"({{"tracks": [{{"property": "{}", "keys": 1}}]}})", property));
        // Each round writes the same file anew, so what was read before must be forgotten or the
        // old text could be loaded again.
        ContentNode::ForgetFiles();
        try {
            Assets::Load<AnimationClip>("clip");
            ADD_FAILURE();
        } catch (const ContentError& error) {
            EXPECT_THAT(error.what(),
                        testing::HasSubstr(fmt::format("clip.json:1: \"property\" cannot be \"{}\"", property)));
        }
    }
}

TEST_F(AnimationTest, TweensEndExactlyAndDieWithTheirObject) {
    const auto coin = Object::Create("Coin");
    const auto button = Object::Create("Button");
    const auto doomed = Object::Create("Doomed");
    Tween::Scale(*coin, Vec3(0), 1);
    Tween::PunchScale(*button, Vec3(0.5f), 1, 4, 1);
    const RoutineHandle cutShort = Tween::Scale(*doomed, Vec3(0), 1);
    // The tween of an inactive object is expected to go on, unlike that of a destroyed one.
    coin->SetActive(false);
    doomed->Destroy();

    RunFrames(6);
    // A tenth of the way the scale is 0.9 squared: the default easing is fast at first and slow at
    // the end.
    EXPECT_NEAR(coin->LocalScale().x, 0.81f, 1e-3);
    EXPECT_GT(button->LocalScale().x, 1.3f);
    EXPECT_FALSE(cutShort.IsRunning());
    RunFrames(54);
    EXPECT_EQ(coin->LocalScale(), Vec3(0));
    EXPECT_EQ(button->LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace engine
