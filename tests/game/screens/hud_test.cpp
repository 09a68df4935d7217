/*
 * Checks the display of a run against a live level: a test changes the vehicle, the level manager
 * or the HUD manager, lets frames pass, and reads the outcome back from the scene objects. The
 * fixture's helpers find these objects by path under the HUD window, so BootIntoRun comes first
 * wherever they are used. Some tests also pass enum values or indices that are out of range: part
 * icons and scores throw on them, while panels log an error.
 */
#include "engine/canvas/controls/joystick.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/hud/enemies_icons.h"
#include "game/screens/hud/gauges.h"
#include "game/screens/hud/player_bar.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "ui/windows/ui_service.h"

namespace {

using UI::Windows::TutorialWindow;

// The helpers look a part up anew on each call and keep nothing. A path must name an existing
// object, because the result of Find is dereferenced straight away.
class HudTest : public GameTest {
protected:
    // Returns once the HUD is shown, so that a test can read its parts at once. Both arguments go
    // on to BootLevel unchanged.
    void BootIntoRun(std::string_view things = {}, std::string_view with = {}) {
        BootLevel(things, with);
        StartRun();
        WaitFor("the HUD", [] { return IsShown("HudWindow"); });
    }

    static HUDManager& Hub() { return *HUDManager::Instance; }
    static engine::Object& Part(std::string_view path) {
        return *Core::UI()->GetWindow("HudWindow")->Owner().Find(path);
    }
    static std::string TextOf(std::string_view path) { return Part(path).Get<engine::Text>()->GetText(); }
    static float FillOf(std::string_view path) { return Part(path).Get<engine::Image>()->FillAmount(); }
};

// A speech bubble reduced to one flag: while it talks it counts as in dialog and as active, and
// HideDialogForce ends both at once, whatever its argument. The test reads the flag to learn
// whether the HUD manager sent the bubble away.
class TalkingBubble final : public engine::Component, public ISpeechBubble {
public:
    bool IsDuringDialog() const override { return isTalking; }
    bool IsNOTActiveInHierarchy() const override { return !isTalking; }
    void HideDialogForce(bool) override { isTalking = false; }

    bool isTalking = true;
};

TEST_F(HudTest, WarningsEscalateInTheVeryFirstRun) {
    BootIntoRun();
    // Health must be exactly full, while some fuel may have been burnt between the start and this
    // check.
    EXPECT_EQ(FillOf("Dashboard/Health/Fill"), 1);
    EXPECT_NEAR(FillOf("Dashboard/Fuel/Fill"), 1, 0.05);

    struct Step {
        float share;
        bool isShown;
        int stage;
        bool hasSplash;
    };
    const auto warning = Part("Dashboard/HealthWarning").Get<ValueDisplayStages>();
    // The steps share one player, so their order matters. The warning appears at 0.25 with stage
    // 1, and the splash joins it from stage 2 at 0.15. At 0.9 both hide again, but CurrentStage
    // still answers 3, left over from the step before.
    for (const Step& step : {Step{0.5f, false, ValueDisplayStages::NoStage, false}, Step{0.25f, true, 1, false},
                             Step{0.15f, true, 2, true}, Step{0.05f, true, 3, true}, Step{0.9f, false, 3, false}}) {
        SCOPED_TRACE(step.share);
        Player().SetHP(step.share * Player().GetMaxHP());
        RunFrames(2);
        EXPECT_EQ(warning->Owner().IsActive(), step.isShown);
        EXPECT_EQ(warning->CurrentStage(), step.stage);
        EXPECT_EQ(Part("HealthSplash").IsActive(), step.hasSplash);
        EXPECT_NEAR(FillOf("Dashboard/Health/Fill"), step.share, 1e-4);
    }

    // AddFuel takes a change and not a level, so the present value is subtracted to land on 4.4
    // however much was burnt. The label shows whole units, here 4.
    Player().AttHolder()->AddFuel(4.4f - Player().AttHolder()->GetFuelValue());
    WaitFor("the fuel warning", [] { return Part("Dashboard/FuelWarning/Sign").IsActiveInHierarchy(); });
    EXPECT_EQ(TextOf("Dashboard/FuelWarning/Label"), "4");

    // A restart has to clear the stage too, which the recovery to 0.9 did not. The warning found
    // before it is still used afterwards, so the HUD's objects must outlive a restart.
    Hub().RestartLevel();
    AwaitLevel();
    EXPECT_FALSE(Part("Dashboard/FuelWarning").IsActive());
    EXPECT_FALSE(Part("FuelSplash").IsActive());
    EXPECT_EQ(warning->CurrentStage(), ValueDisplayStages::NoStage);
}

TEST_F(HudTest, ShowsSpeedGoldAndDamagedParts) {
    BootIntoRun();
    const auto dial = Part("Dashboard/Speedometer").Get<UI::Speedometr>();
    // With limits at 40, 60 and 90, a speed of 20 is half way to the first, 50 is half way between
    // the first two, and 90 is the last limit itself. Beyond it the needle goes on from -80 to -96
    // within 2 units, and even at 2000 it stands at -120.
    for (const auto& [speed, angle] :
         {std::pair{20.f, 90.f}, {50.f, 25.f}, {90.f, -80.f}, {92.f, -96.f}, {2000.f, -120.f}})
        EXPECT_NEAR(dial->AngleAt(speed, {40, 60, 90}), angle, 1e-3) << speed;
    RunFor(3);
    // The car's speed can change between the drawing of the label and this check, hence the wide
    // tolerance.
    EXPECT_NEAR(std::stof(TextOf("Dashboard/Speedometer/Label")), Player().GetCurrSpeed(), 3);

    Hub().UpdateCollectedCounter(0);
    EXPECT_FALSE(Part("Run/Side/Collected").IsActive());
    // The count comes in through the level manager here, which also covers its way on to the HUD.
    // A count of 0 hides the counter and 5 brings it back.
    Level().UpdateCounter_Collected(5);
    EXPECT_TRUE(Part("Run/Side/Collected").IsActiveInHierarchy());
    EXPECT_EQ(TextOf("Run/Side/Collected/Label"), "5");

    PlayerBar& bar = *Hub().PlayerHPSlider();
    const engine::Object& lamp = Part("Dashboard/Health/Parts/Bumper");
    bar.SetColorPartIcon(AttributeTypeVehicle::Attack, ColorType::Red);
    EXPECT_TRUE(lamp.IsActiveInHierarchy());
    EXPECT_EQ(lamp.Get<engine::Image>()->GetColor(), Globals::redIcon);
    // Fuel must be accepted without a throw, whereas the value 7 in the next line throws.
    bar.SetColorPartIcon(AttributeTypeVehicle::Fuel, ColorType::Red);
    EXPECT_THROW(bar.SetActivePartIcon(true, static_cast<AttributeTypeVehicle>(7)), std::out_of_range);
    // Restoring the health also puts out the lamp of the damaged part, with no frame in between.
    Player().ResetHP();
    EXPECT_FALSE(lamp.IsActive());
}

TEST_F(HudTest, ScoreLevelCountsEachCarAndTiesFavourThePlayer) {
    // The vehicleID picks the row of scores: a car with ID 2 makes Rival2 show, while Rival1 stays
    // hidden.
    WriteContent("cars/scorer.json", R"({"template": "cars/bot", "components": {"Vehicle": {"vehicleID": 2}}})");
    BootIntoRun(R"({"template": "levels/kit/oncoming", "with": {"distance": 300, "lane": 2, "car": "@cars/scorer"}})",
                R"("rules": {"levelType": "GetScore", "loopCountMax": 1})");
    EnemiesIcons& scores = *Hub().EnemiesIcons();
    EXPECT_EQ(TextOf("Run/Side/Scores/Rival2/Label"), "0");
    EXPECT_FALSE(Part("Run/Side/Scores/Rival1").IsActive());

    // Index 0 is the player, with 1200. The 5000 of index 1 do not count against them, as that
    // rival has no car in the level. Rival 2 gets 1150 + 50 = 1200, a tie that the player still
    // wins, and one more point turns the result.
    scores.AddScore(0, 1200);
    scores.AddScore(1, 5000);
    scores.AddScore(2, 1150);
    // The next points arrive a few frames after the first, and the label must still end on the
    // whole sum of 1,201.
    RunFrames(5);
    scores.AddScore(2, 50);
    EXPECT_TRUE(scores.CheckIf_playerWin());
    scores.AddScore(2, 1);
    EXPECT_FALSE(scores.CheckIf_playerWin());
    EXPECT_THROW(scores.AddScore(99, 1), std::out_of_range);
    RunFor(1);
    EXPECT_EQ(TextOf("Run/Side/Scores/Rival2/Label"), "1,201");
}

TEST_F(HudTest, HidingWaitsForTheSpeechBubbleWhichAHiddenHintSendsAway) {
    BootIntoRun();
    const auto bubble = engine::Object::Create("Bubble")->Add<TalkingBubble>();
    Hub().AttachSpeechBubble(bubble);
    // The bubble is still talking, so the hiding is put off and not dropped. At 0.9 seconds the
    // window and its hint still show; by 1.2 seconds the hint's hiding has silenced the bubble,
    // and the window has gone as well.
    Hub().HideWindow(PanelsType::HUD);
    Hub().PanelTutorial()->HideActiveObject();
    RunFor(0.9);
    EXPECT_TRUE(IsShown("HudWindow"));
    EXPECT_TRUE(Hub().PanelTutorial()->IsObjectEnabled(TutorialWindow::SteeringHint));
    RunFor(0.3);
    EXPECT_FALSE(bubble->isTalking);
    EXPECT_FALSE(IsShown("HudWindow"));
    EXPECT_FALSE(Hub().PanelTutorial()->IsObjectEnabled(TutorialWindow::SteeringHint));

    // A value that stands for no panel is reported in the log under the name panelType, and
    // nothing is thrown.
    Hub().HideWindow(static_cast<PanelsType>(16));
    Hub().OpenWindow(static_cast<PanelsType>(-1));
    ExpectError("panelType");
}

TEST_F(HudTest, OnlyThePlayersCarMovesItsHealthBarAndItsStick) {
    using engine::JoystickAxes;
    BootIntoRun();
    const auto stick = engine::Object::Create("Stick")->Add<engine::Joystick>();
    Hub().AttachJoystick(stick);
    Player().SetHP(0.5f * Player().GetMaxHP());
    // This leaves the stick its vertical axis. The bot below blocks the opposite one, so if its
    // call reached the HUD, the stick would turn horizontal.
    Player().BlockInput(true, false, true);
    RunFrames(2);
    EXPECT_NEAR(FillOf("Dashboard/Health/Fill"), 0.5f, 1e-4);
    EXPECT_EQ(stick->Axes(), JoystickAxes::Vertical);

    const auto bot =
        engine::Instantiate(engine::Assets::LoadTemplate("cars/bot"), {.position = engine::Vec3(0, -50, 0)})
            ->Get<QNVehiclePhysics::Vehicle>();
    // If the HUD listened to this car as well, ResetHP would leave the bar full instead of at the
    // player's half.
    bot->SetHP(1);
    bot->ResetHP();
    bot->BlockInput(false, true, true);
    RunFrames(2);
    EXPECT_NEAR(FillOf("Dashboard/Health/Fill"), 0.5f, 1e-4);
    EXPECT_EQ(stick->Axes(), JoystickAxes::Vertical);
}

TEST_F(HudTest, JoystickFollowsTheFreeAxes) {
    using engine::JoystickAxes;
    BootLevel();
    const auto stick = engine::Object::Create("Stick")->Add<engine::Joystick>();
    Hub().AttachJoystick(stick);
    Hub().SetJoystick(true, false, true);
    EXPECT_EQ(stick->Axes(), JoystickAxes::Vertical);
    // With both axes blocked there is none to switch to, so the stick keeps the vertical one it
    // had.
    Hub().SetJoystick(true, true, true);
    EXPECT_EQ(stick->Axes(), JoystickAxes::Vertical);
    // The last argument hides the stick's object, yet its axes are still brought up to date.
    Hub().SetJoystick(false, true, false);
    EXPECT_EQ(stick->Axes(), JoystickAxes::Horizontal);
    EXPECT_FALSE(stick->Owner().IsActive());
}

}  // namespace
