/*
 * Plays effects frame by frame and compares the alpha, position, scale or particles of their
 * object with values worked out by hand. Each test writes its effect as template text,
 * instantiates it and then drives it through the effect itself or through a group that plays show
 * and hide transitions. End events append words to one shared string, so a test can check both
 * which events came and in what order. With a linear curve and one second of duration, progress
 * equals the seconds played.
 */
#include "core/support/core_test.h"
#include "engine/canvas/canvas.h"
#include "engine/render/particle_system.h"
#include "engine/scene/instantiate.h"
#include "ui/effects/effect.h"
#include "ui/effects/effect_group.h"
#include "ui/effects/transform_effectors.h"
#include "ui/effects/types.h"

namespace Halvenir::Effects {
namespace {

using engine::Ref;
using engine::Vec3;

constexpr float Frame = 1.0f / 60;

class EffectsTest : public CoreTest {
protected:
    // The effect types are registered before the boot and before any template that names them is
    // loaded.
    EffectsTest() {
        RegisterEffectTypes();
        Boot();
        RunFrames(1);
    }

    void Make(const std::string& text) {
        // The counter gives each template a path of its own, so a second call within a test loads
        // its own text and not the earlier one.
        const std::string path = "effect" + std::to_string(++templates);
        WriteContent(path + ".json", text);
        object = engine::Instantiate(engine::Assets::LoadTemplate(path));
        effect = object->GetInChildren<Effect>();
        // These handlers are attached before a test adds its own, and they write to the same
        // string for every effect the test makes. A test that makes or plays several has to clear
        // it or expect the sum.
        effect->PlayFinished.AddUnowned([this] { news += "finished;"; });
        effect->PlayReverseFinished.AddUnowned([this] { news += "reversed;"; });
    }

    /// An even effect of one second on an object at x = 100.
    void MakeEffect(const std::string& effectors, const std::string& steps = "{}") {
        // Both arguments land inside JSON arrays, so a caller can pass several objects parted by
        // commas. The default "{}" is one step with default settings.
        Make(R"({"position": [100, 0, 0], "children": [{"name": "Sparks", "components": {
                     "ParticleSystem": {"playOnEnable": false, "burst": 3, "lifetime": 9}}}],
                 "components": {"CanvasGroup": {}, "Effect": {"data": {"mainEffectCurve": "linear", "effectorData": [)" +
             effectors + R"(], "behaviour": [)" + steps + "]}}}}");
    }

    float Alpha(const std::string& path = ".") { return object->Find(path)->Get<engine::CanvasGroup>()->Alpha(); }
    EffectGroup::Callback Note(std::string text) {
        return [this, text] { news += text + ";"; };
    }

    const std::string fade = R"({"$type": "AlphaEffectorData"})";
    Ref<engine::Object> object;
    Ref<Effect> effect;
    std::string news;
    int templates = 0;
};

TEST_F(EffectsTest, ARunPausesWithItsObjectAndTurnsWhereItStands) {
    MakeEffect(fade);
    RunFrames(1);
    EXPECT_EQ(Alpha(), 0) << "It shows its starting look before it plays.";
    engine::Time::SetScale(0);
    effect->Play();
    RunFrames(17);
    // A run moves one step more than the frames that follow Play: 18 / 60 = 0.3. The time scale of
    // zero does not hold it back.
    EXPECT_NEAR(Alpha(), 0.3f, 1e-3);

    object->SetActive(false);
    RunFor(2);
    object->SetActive(true);
    // The two seconds of inactivity add nothing; switching the object on again adds a single step,
    // which makes 19 / 60.
    EXPECT_NEAR(Alpha(), 0.3f + Frame, 1e-3);
    effect->Pause();
    RunFor(2);
    effect->PlayReverse();
    RunFrames(6);
    // Reversing starts from where the pause left it: 19 - 7 = 12 steps, and 12 / 60 = 0.2.
    EXPECT_NEAR(Alpha(), 0.2f, 1e-3);

    RunFor(0.3);
    EXPECT_EQ(Alpha(), 0);
    EXPECT_EQ(news, "reversed;");
    EXPECT_EQ(effect->State(), EffectState::Idle);
}

TEST_F(EffectsTest, OnlyTheFirstChangedStepMovesTheEffectors) {
    MakeEffect(fade, R"({"lifetimeEnd": 0.5}, {"behaviour": "PlayReverse", "lifetimeStart": 0.5})");
    effect->SetProgress(0.75f);
    // At 0.75 the first step has gone from 0 to its end and the second to its middle. Both
    // changed, so the first one wins and the alpha is 1 instead of 0.5.
    EXPECT_EQ(Alpha(), 1);
    effect->SetProgress(0.875f);
    // Now the first step stays at its end and the second alone has changed: (0.875 - 0.5) / 0.5 =
    // 0.75, which played in reverse gives 0.25.
    EXPECT_EQ(Alpha(), 0.25f);
}

TEST_F(EffectsTest, LoopsCountTheirPassesOrGoOnUntilTold) {
    MakeEffect(fade, R"({}, {"behaviour": "Loop", "loopCount": 2})");
    // The second run shows that the count of passes starts afresh: two passes of one second end
    // between 1.9 and 2.1 seconds both times.
    for (int run = 0; run < 2; ++run) {
        news.clear();
        effect->Play();
        RunFor(1.9);
        EXPECT_EQ(news, "");
        RunFor(0.2);
        EXPECT_EQ(news, "finished;");
    }

    MakeEffect(fade, R"({}, {"behaviour": "Loop"})");
    effect->Play();
    RunFor(5.5);
    // Stopping the loop lets the current pass finish. The sixth pass ends at 6 seconds, so the
    // effect still plays at 5.5 and has ended by 6.2.
    effect->StopLoop();
    EXPECT_TRUE(effect->IsPlaying());
    RunFor(0.7);
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(EffectsTest, AHandlerMayPlayAgainAndDestructionEndsARunQuietly) {
    MakeEffect(fade);
    effect->SetDurationTime(0);
    // The handler starts the reverse run from within the event that ends the forward run. It
    // listens to the forward end only, so the two do not go round forever.
    effect->PlayFinished.AddUnowned([this] { effect->PlayReverse(); });
    effect->Play();
    RunFrames(3);
    EXPECT_EQ(news, "finished;reversed;");

    effect->Play();
    // Even without a duration, Play does not finish within its own call, so the object is
    // destroyed during a run and neither event is raised.
    object->DestroyNow();
    RunFrames(3);
    EXPECT_EQ(news, "finished;reversed;");
}

TEST_F(EffectsTest, ContributionsAddUpOnARestPoseThatOthersMayMove) {
    MakeEffect(R"({"$type": "SlideEffectorData", "offset": [0, 20, 0]},
                  {"$type": "SlideEffectorData", "offset": [5, 0, 0], "spanEnd": 0.25},
                  {"$type": "ScaleEffectorData", "unifiedTo": 4},
                  {"$type": "ScaleEffectorData", "unifiedTo": 6, "useRelativeScale": true},
                  {"$type": "RotateEffectorData", "targetRotation": [0, 0, 360]})");
    effect->SetProgress(0.5f);
    RunFrames(1);
    // The first slide is halfway, 20 / 2 = 10. The second ended its span at 0.25 and gives its
    // full 5, on top of the resting x of 100.
    EXPECT_EQ(object->LocalPosition(), Vec3(105, 10, 0));
    EXPECT_EQ(object->LocalScale(), Vec3(6));
    // Half of 360 degrees is a real half turn, so the right side points to the left. Interpolating
    // between the two equal end poses would not turn the object at all.
    EXPECT_NEAR(object->Right().x, -1, 1e-4);
    EXPECT_TRUE(effect->GetEffector<RotateEffector>());
    EXPECT_FALSE(effect->GetEffector<ShakeEffector>());

    // A move from outside during the effect becomes the new rest pose: the finished slides then
    // add 5 and 20 to zero, not to the former 100.
    object->SetLocalPosition({0, 0, 0});
    effect->Skip();
    RunFrames(1);
    EXPECT_EQ(object->LocalPosition(), Vec3(5, 20, 0));
}

TEST_F(EffectsTest, AShakeStaysWithinItsAmplitudeAndComesToRest) {
    MakeEffect(R"({"$type": "ShakeEffectorData", "positionAmplitude": [10, 0, 0], "rotationAmplitude": [0, 0, 5]})");
    float farthest = 0;
    for (const auto play : {&Effect::Play, &Effect::PlayReverse}) {
        (*effect.*play)();
        while (effect->IsPlaying()) {
            RunFrames(1);
            farthest = std::max(farthest, std::abs(object->LocalPosition().x - 100));
        }
        EXPECT_THAT(farthest, testing::AllOf(testing::Gt(1), testing::Le(10)));
        // The comparison is exact, as the shake must leave no remainder at the end of either
        // direction.
        EXPECT_EQ(object->LocalPosition(), Vec3(100, 0, 0));
        EXPECT_EQ(object->LocalRotation(), engine::Quat());
    }
}

TEST_F(EffectsTest, ParticlesStartOncePerRunAndFaultyEffectorsSpareTheRest) {
    // The empty effector has no type and the sound has no key. Both are reported in the log, and
    // the particle effector after them still has to work.
    MakeEffect(R"({}, {"$type": "PlaySoundEffectorData"},
                  {"$type": "PlayParticleEffectorData", "particleSystemSceneObject": "Sparks", "spanStart": 0.5})");
    const auto sparks = object->GetInChildren<engine::ParticleSystem>();
    effect->Play();
    RunFor(0.4);
    ExpectError("Audio key is not filled");
    EXPECT_TRUE(log.Has("The effector type is not supported."));
    EXPECT_EQ(sparks->ParticleCount(), 0);
    RunFor(0.7);
    // The particles start at half the second and live for nine, so the whole burst of three is
    // still there at 1.1 seconds.
    EXPECT_EQ(sparks->ParticleCount(), 3);
    effect->ResetEffect();
    EXPECT_EQ(sparks->ParticleCount(), 0);
}

TEST_F(EffectsTest, AnOffScreenSlideStartsJustBeyondTheCanvas) {
    Make(R"({"components": {"Canvas": {}}, "children": [{"name": "Panel", "components": {
                 "Rectangle": {}, "Effect": {"container": "ui/effects/from_bottom"}}}]})");
    const auto panel = effect->Get<engine::Rectangle>();
    // The panel gets its place after it was instantiated, so frames have to run before the
    // starting offset can be checked against that place.
    panel->Pin({0.5f, 1}, {40, -100}, {600, 300});
    RunFrames(2);
    EXPECT_NEAR(panel->WorldCorners()[1].y, 0, 0.01f);
    EXPECT_EQ(panel->AnchoredPosition().x, 40);

    effect->Play();
    RunFor(1.1);
    EXPECT_EQ(panel->AnchoredPosition(), engine::Vec2(40, -100));
}

TEST_F(EffectsTest, ThePackagedEffectsLeaveTheirObjectAsItWas) {
    for (const std::string name : {"fade", "pop", "pulse", "from_top", "from_left", "from_right"}) {
        Make(R"({"components": {"Canvas": {}}, "children": [{"name": "Panel", "components": {
                     "Rectangle": {}, "CanvasGroup": {}, "Effect": {"container": "ui/effects/)" +
             name + R"("}}}]})");
        const auto look = [this] { return std::tuple(effect->Owner().LocalToWorld(), Alpha("Panel")); };
        // The rest look is read before any frame runs, because an effect puts on its starting look
        // within the first one.
        const auto rest = look();
        effect->Play();
        // Told at once to stop looping, a looping effect ends after its first pass and so comes to
        // rest within the time below, like the others.
        effect->StopLoop();
        RunFor(0.2);
        EXPECT_NE(look(), rest) << name;
        RunFor(1);
        EXPECT_EQ(look(), rest) << name;
    }
}

/// An element with effects of each mode, and a nested element.
class EffectGroupTest : public EffectsTest {
protected:
    EffectGroupTest() { MakeGroup(); }

    void MakeGroup() {
        WriteContent("part.json", R"({"parameters": {"name": "", "mode": ""}, "name": "$name", "components": {
            "CanvasGroup": {}, "Effect": {"controlMode": "$mode",
                "data": {"mainEffectCurve": "linear", "effectorData": [{"$type": "AlphaEffectorData"}]}}}})");
        // Effects of the mode "Transition" serve both directions, the other two modes only one.
        // The fixture's "effect" is the one on "Both", the first found among the children.
        Make(R"({"components": {"CanvasGroup": {}}, "children": [{"template": "part", "with": [
            {"name": "Both", "mode": "Transition"}, {"name": "In", "mode": "TransitionShow"},
            {"name": "Out", "mode": "TransitionHide"}, {"name": "Nested", "mode": "Transition"}]}]})");
        // The predicate keeps "Nested" and its effect out of the group, so its alpha stays 1 while
        // the others move.
        group.emplace(object->Get<engine::CanvasGroup>(), [](const auto& each) { return each.Name() == "Nested"; });
        group->SetShowTransitionTime(1);
        group->SetHideTransitionTime(1);
    }

    std::optional<EffectGroup> group;
};

TEST_F(EffectGroupTest, AHideTurnsAShowAround) {
    group->PlayShowTransition(Note("shown"), Note("show failed"));
    RunFrames(29);
    EXPECT_THAT((std::vector{Alpha("Both"), Alpha("In"), Alpha("Out"), Alpha("Nested")}),
                testing::Pointwise(testing::FloatNear(1e-3f), {0.5f, 0.5f, 1.0f, 1.0f}));

    group->PlayHideTransition(Note("hidden"), Note("hide failed"));
    // The interrupted show answers within the call that starts the hide, before any frame runs.
    EXPECT_EQ(news, "show failed;");
    RunFrames(14);
    // The hide takes over at the half that the show had reached. "Both" and "Out" go from 0.5 down
    // by 15 / 60 to 0.25, so "Out" does not begin at 1, while "In" goes to its full look.
    EXPECT_THAT((std::vector{Alpha("Both"), Alpha("In"), Alpha("Out")}),
                testing::Pointwise(testing::FloatNear(1e-3f), {0.25f, 1.0f, 0.25f}));
    RunFor(1);
    EXPECT_EQ(news, "show failed;hidden;");
    EXPECT_EQ(Alpha("Both"), 0);
}

TEST_F(EffectGroupTest, AnImmediateShowStopsAndFailsARunningHide) {
    group->PlayHideTransition(Note("hidden"), Note("hide failed"));
    RunFor(0.5);
    group->PlayImmediateShowTransition();
    RunFor(1);
    EXPECT_EQ(news, "hide failed;");
    EXPECT_EQ(Alpha("Both"), 1);
}

TEST_F(EffectGroupTest, AStallDoesNotSkipATransitionAndAStopCountsAsSuccess) {
    framesPerSecond = 2;
    RestartProgram();
    // The group and its elements are made anew, since the ones from the constructor belong to the
    // program before the restart.
    MakeGroup();
    RunFrames(1);
    group->PlayShowTransition(Note("shown"), Note("show failed"));
    // A single effect of a transition cannot be stopped on its own: the call is logged and the
    // show goes on.
    effect->Stop();
    EXPECT_TRUE(log.Has("because it's a transition effect instance"));
    RunFrames(2);
    group->StopTransition();
    RunFrames(20);
    // Three steps of half a second would have ended the show. The alpha of 0.3 means that each
    // counted as 0.1, and the 20 frames after the stop add nothing.
    EXPECT_NEAR(Alpha("Both"), 0.3f, 1e-3);
    EXPECT_EQ(news, "shown;");

    object->DestroyNow();
    group->PlayHideTransition(Note("hidden"), Note("hide failed"));
    // With its elements destroyed, the group answers a hide with failure at once.
    EXPECT_EQ(news, "shown;hide failed;");
}

}  // namespace
}  // namespace Halvenir::Effects
