#include "core/core.h"
#include "data/data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rectangle.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/scene/instantiate.h"
#include "engine/support/engine_test.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/screens/map/level_buttons.h"
#include "game/screens/map/level_popups.h"
#include "game/screens/map/styles.h"
#include "game/screens/map/types.h"
#include "game/screens/windows/chapter_window.h"
#include "game/support/game_test.h"
#include "game/support/tuning.h"
#include "sdk/plugins/stand_ins/settings.h"
#include "ui/windows/ui_service.h"

namespace {

using Levels::LevelsHelper;
using Levels::UI::LevelButtonSpecial;
using plugins::StandInSettings;
using plugins::Viewer;
using List = std::vector<std::string>;

// Windows are fetched anew on each call and not kept, because a test may boot the game or load a
// level several times.
class MapTest : public GameTest {
protected:
    void OpenMap() {
        Core::UI()->ShowWindow("Chapter");
        WaitFor("the map", [] { return IsShown("Chapter"); });
    }

    static Levels::UI::ChapterWindow& Map() { return *Core::UI()->GetWindow<Levels::UI::ChapterWindow>(); }
    static LevelButtonSpecial& Special() { return *Map().LevelButtonSpecial(); }
    static Levels::UI::LevelPopupWindow& Popup() { return *Core::UI()->GetWindow<Levels::UI::LevelPopupWindow>(); }
    static engine::Object& PopupPart(std::string_view path) { return *Popup().Owner().Find(path); }
    static std::string PopupText(std::string_view path) { return PopupPart(path).Get<engine::Text>()->GetText(); }
    // Answers by reference, so compare the list at once and do not hold it across a change or a
    // new boot.
    static const List& Saved(const char* key) { return Core::Data()->GetProperty<List>(key)->Value(); }
};

TEST_F(MapTest, SpecialLevelsGoRoundInTheOrderPlayedAndAreRemembered) {
    BootGame();
    // With nothing saved yet, the list starts with the special levels in this order, and its first
    // entry is the one on offer.
    EXPECT_EQ(Saved(LevelButtonSpecial::ListKey), (List{"gold_rush", "rush_hour"}));
    EXPECT_EQ(Special().Id(), "gold_rush");

    // The level on offer moves from the front of the list to the list of those played, and the
    // next one takes its place.
    Special().UpdateLevelsOrder();
    EXPECT_EQ(Special().Id(), "rush_hour");
    EXPECT_EQ(Saved(LevelButtonSpecial::UsedListKey), List{"gold_rush"});
    // The second boot has to go on from the saved lists; starting afresh would offer gold_rush
    // again.
    BootGame();
    EXPECT_EQ(Special().Id(), "rush_hour");
    // This uses up the last level to come, so the played ones become the list again in the order
    // they were played, gold_rush and then rush_hour, and the played list is emptied.
    Special().UpdateLevelsOrder();
    EXPECT_EQ(Saved(LevelButtonSpecial::ListKey), (List{"gold_rush", "rush_hour"}));
    EXPECT_TRUE(Saved(LevelButtonSpecial::UsedListKey).empty());

    // A list that holds nothing to offer leaves the button as it is.
    Core::Data()->GetProperty<List>(LevelButtonSpecial::ListKey)->SetValue({});
    // An entry waits in the played list, yet an update that starts from an empty list does not
    // fetch it back.
    Core::Data()->GetProperty<List>(LevelButtonSpecial::UsedListKey)->SetValue({"gold_rush"});
    Special().UpdateLevelsOrder();
    EXPECT_TRUE(Saved(LevelButtonSpecial::ListKey).empty());
    // With no entry there is no ID to answer, so the call throws.
    EXPECT_THROW(Special().GetCurrLevelID(), std::out_of_range);
}

TEST_F(MapTest, TheSpecialRotationHoldsTheCataloguesLevelsAndTakesInTheOnesItGained) {
    BootGame();
    // A save from before an update that took gold_rush away and brought night_run, with a list named twice over.
    Core::Data()->GetProperty<List>(LevelButtonSpecial::ListKey)->SetValue({"gold_rush", "rush_hour", "rush_hour"});
    Core::Data()->GetProperty<List>(LevelButtonSpecial::UsedListKey)->SetValue({"gold_rush"});
    // The cast swaps the catalogue in place, without another boot. The saved lists do not follow
    // until BindLevels runs. Both levels can share one template, as this test tells them apart by
    // ID and title.
    Tune(const_cast<Levels::LevelsConfig&>(LevelsHelper::Instance().Config()),
         R"({"specialLevels": [{"id": "rush_hour", "title": "Rush Hour", "type": "Special", "levelScenePath": "Town",
                                "levelTemplatePath": "levels/rush_hour"},
                               {"id": "night_run", "title": "Night Run", "type": "Special", "levelScenePath": "Town",
                                "levelTemplatePath": "levels/rush_hour"}]})");
    // Binding brings the lists in line with the catalogue: gold_rush is dropped from both, the
    // repeated rush_hour is kept once, and night_run, which neither list knew, is added at the
    // end.
    Special().BindLevels();
    EXPECT_EQ(Saved(LevelButtonSpecial::ListKey), (List{"rush_hour", "night_run"}));
    EXPECT_TRUE(Saved(LevelButtonSpecial::UsedListKey).empty());
    EXPECT_EQ(Special().Id(), "rush_hour");

    Special().UpdateLevelsOrder();
    EXPECT_EQ(Special().Id(), "night_run");
    // Only levels that are gone are left to come: the rotation starts again with those played.
    Core::Data()->GetProperty<List>(LevelButtonSpecial::ListKey)->SetValue({"gold_rush"});
    Core::Data()->GetProperty<List>(LevelButtonSpecial::UsedListKey)->SetValue({"rush_hour", "night_run"});
    // Dropping gold_rush leaves nothing to come, so the played rush_hour and night_run move back
    // within the binding itself, with no call to UpdateLevelsOrder.
    Special().BindLevels();
    EXPECT_EQ(Saved(LevelButtonSpecial::ListKey), (List{"rush_hour", "night_run"}));
    EXPECT_TRUE(Saved(LevelButtonSpecial::UsedListKey).empty());
    EXPECT_EQ(Special().Id(), "rush_hour");

    // The mended rotation must also reach the popup's title and the level that Play loads.
    OpenMap();
    StandInSettings::Current().rewarded = {.viewer = Viewer::Watches};
    Tap("Special");
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    EXPECT_EQ(PopupText("Panel/Header/Title"), "Rush Hour");
    Tap("Play");
    WaitFor("the special level", [] { return LevelsHelper::Instance().CurrentLevelId() == "rush_hour"; });
    AwaitLevel();
}

TEST_F(MapTest, TheLockedSpecialLevelStartsOnlyAfterAWatchedVideo) {
    BootGame();
    OpenMap();
    // A skipped video earns nothing, so the first tap on Play must lead nowhere.
    StandInSettings::Current().rewarded = {.viewer = Viewer::Skips};
    Tap("Special");
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    // While the level is locked, the timer takes the place of the description, and Play carries
    // the video mark and its own label.
    EXPECT_TRUE(PopupPart("Panel/Timer").IsActive());
    EXPECT_FALSE(PopupPart("Panel/Description").IsActive());
    EXPECT_TRUE(PopupPart("Panel/Play/Video").IsActive());
    EXPECT_EQ(PopupText("Panel/Play/Label"), "Play now");
    EXPECT_EQ(PopupText("Panel/Rewards/Reward/Amount"), "250");

    Tap("Play");
    // Nothing is supposed to change here, so there is no condition to wait for. The time lets the
    // skipped video come and go.
    RunFor(3);
    EXPECT_FALSE(Special().IsAvailableByTimer());
    EXPECT_TRUE(IsShown("LevelPopup"));

    StandInSettings::Current().rewarded = {.viewer = Viewer::Watches};
    Tap("Play");
    WaitFor("the special level", [] { return LevelsHelper::Instance().CurrentLevelId() == "gold_rush"; });
    AwaitLevel();
    EXPECT_FALSE(IsShown("LevelPopup"));
    // A special level runs beside the main ones: CurrentLevelId names gold_rush, while the
    // loader's index stays at the first level.
    EXPECT_EQ(LevelLoader::Instance->GetCurrLevelID(), LevelLoader::FirstLevel);
    // The rotation moves on when the level starts, before it has been won.
    EXPECT_EQ(Special().Id(), "rush_hour");

    // A won special level leads back to the main level that the player had reached, not past it.
    StandInSettings::Current().interstitial.viewer = Viewer::Skips;
    StartRun();
    // The win is declared once the run has really started, so that it ends a run and not the main
    // screen.
    WaitFor("the run", [] { return Level().HasStarted(); });
    Level().FinishLevel_End(EndReason::Win);
    Tap("Claim");
    WaitFor("the main level", [] { return LevelsHelper::Instance().CurrentLevelId() != "gold_rush"; });
    AwaitLevel();
    EXPECT_EQ(LevelLoader::Instance->GetCurrLevelID(), LevelLoader::FirstLevel);
    EXPECT_EQ(LevelsHelper::Instance().CurrentLevelId(),
              LevelsHelper::Instance().GetLevel(LevelLoader::FirstLevel)->Id());
}

TEST_F(MapTest, PlayStartsTheLevelThatThePopupShows) {
    BootGame();
    OpenMap();
    StandInSettings::Current().rewarded = {.viewer = Viewer::Watches};
    Tap("Special");
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    Popup().Hide();
    WaitFor("the popup to go", [] { return Popup().IsHidden(); });

    // Hidden, it forgot that its level is special, but shown again it still shows that level.
    Popup().Show();
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    EXPECT_EQ(PopupText("Panel/Header/Title"), LevelsHelper::Instance().GetLevel("gold_rush")->Title());
    Tap("Play");
    WaitFor("the special level", [] { return LevelsHelper::Instance().CurrentLevelId() == "gold_rush"; });
    AwaitLevel();

    // The info popup too, whatever it was told.
    auto& info = *Core::UI()->GetWindow<Levels::UI::InfoPopupWindow>();
    // Play goes by the target alone: this popup was not shown before the call.
    info.SetTargetLevelIdentifier("rush_hour");
    info.Play();
    WaitFor("the other special level", [] { return LevelsHelper::Instance().CurrentLevelId() == "rush_hour"; });
    AwaitLevel();
    // The window type speaks of a special mission, but the target is a main level. The target
    // decides, and the loader's index becomes 3.
    info.SetTargetLevelIdentifier("timber");
    info.SetWindow(Levels::UI::InfoPopupWindow::InfoType::SpecialMissionAvailable);
    info.Play();
    WaitFor("the main level", [] { return LevelLoader::Instance->GetCurrLevelID() == 3; });
    AwaitLevel();
}

TEST_F(MapTest, LevelsOpenAsFarAsTheyWereReachedAndStartFromTheirPopup) {
    BootGame();
    // Loading a level counts as reaching it. Level 3 is timber, which opens, while loose_rocks
    // after it stays shut.
    LevelLoader::Instance->LoadLevel(3);
    AwaitLevel();
    OpenMap();
    EXPECT_TRUE(CanTap("timber"));
    EXPECT_FALSE(CanTap("loose_rocks"));
    // Reads stretch A alone. It is the first to fill, so 0 means that nothing of the road is
    // filled.
    const auto fill = [](std::string_view road) {
        return Map().Owner().Find(fmt::format("Popup/Content/Map/{}/A/Fill", road))->Get<engine::Image>()->FillAmount();
    };
    EXPECT_EQ(fill("Road2"), 1);
    EXPECT_EQ(fill("Road3"), 0);

    // Shown without a target, the popup offers the level at hand.
    Popup().Show();
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    EXPECT_EQ(PopupText("Panel/Header/Title"), "Timber!");
    Popup().Hide();
    WaitFor("the popup to go", [] { return Popup().IsHidden(); });

    // A popup that would stick out below the screen stands above its button instead.
    engine::Object& lowest = *Map().Owner().Find("Popup/Content/Map/the_scrapline");
    Popup().SetTargetLevelIdentifier("the_scrapline");
    // Target and button are given before the popup is shown, so that it comes up with the right
    // level in the right place.
    Popup().AimAt(lowest);
    Popup().Show();
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    // The panel gets two frames to settle before the positions are compared. Since y grows
    // upwards, the greater value is the higher place.
    RunFrames(2);
    EXPECT_GT(PopupPart("Panel").Position().y, lowest.Position().y);
    Popup().Hide();
    WaitFor("the popup to go", [] { return Popup().IsHidden(); });

    // A level passed earlier can be played again, under the plain label and not the special
    // level's "Play now". Loading it takes the index back from 3 to 2.
    Tap("market_day");
    WaitFor("the popup", [] { return IsShown("LevelPopup"); });
    EXPECT_EQ(PopupText("Panel/Header/Title"), "Market Day");
    EXPECT_EQ(PopupText("Panel/Play/Label"), "Play");
    Tap("Play");
    WaitFor("the level", [] { return LevelLoader::Instance->GetCurrLevelID() == 2; });
    AwaitLevel();
    // Starting a level has to close the popup and also the map beneath it.
    EXPECT_FALSE(IsShown("Chapter"));
    EXPECT_FALSE(IsShown("LevelPopup"));
}

// Levels reached but never won, as a reset of damaged saved data leaves them: only the furthest level opens them.
TEST_F(MapTest, TheFurthestLevelReachedStaysOpenWithoutItsWinsAfterAReplayAndAKill) {
    BootGame();
    LevelLoader::Instance->LoadLevel(3);
    AwaitLevel();
    // The replay makes level 1 the current one, so after the kill the current level cannot tell
    // that timber was reached.
    LevelLoader::Instance->LoadLevel(1);
    AwaitLevel();
    // Guards the premise: with a recorded win, the levels could be open for that reason instead.
    ASSERT_EQ(LevelsHelper::Instance().CompletionCount("market_day"), 0);
    BootGameAfterKill();
    OpenMap();
    EXPECT_TRUE(CanTap("timber"));
    EXPECT_FALSE(CanTap("loose_rocks"));
}

// Registering the map's types is all that these tests need: templates can then name components
// such as Road without a booted game.
class MapPiecesTest : public EngineTest {
protected:
    MapPiecesTest() { RegisterMapTypes(); }
};

TEST_F(MapPiecesTest, ARoadFillsStretchAfterStretch) {
    WriteContent("road.json", R"({"components": {"Road": {"segments": ["A", "B", "C", "D"]}},
        "children": [{"name": "A", "components": {"Image": {}}}, {"name": "B", "components": {"Image": {}}},
                     {"name": "C", "components": {"Image": {}}}, {"name": "D", "components": {"Image": {}}}]})");
    const auto road = engine::Instantiate(engine::Assets::LoadTemplate("road"));
    const auto fills = [&road] {
        std::vector<float> amounts;
        for (const char* name : {"A", "B", "C", "D"})
            amounts.push_back(road->Find(name)->Get<engine::Image>()->FillAmount());
        return amounts;
    };
    // Over four stretches, 0.6 makes 0.6 * 4 = 2.4: two are full, the third is filled to 0.4 and
    // the last is empty. The third is compared with a tolerance because 0.6 has no exact binary
    // form.
    road->Get<Levels::UI::Road>()->SetProgress(0.6f);
    const std::vector<float> partly = fills();
    EXPECT_EQ(partly[0], 1);
    EXPECT_EQ(partly[1], 1);
    EXPECT_NEAR(partly[2], 0.4f, 1e-5f);
    EXPECT_EQ(partly[3], 0);
    // Closing empties the stretches that were filled before, so progress does not shine through on
    // a closed road.
    road->Get<Levels::UI::Road>()->SetClosed();
    EXPECT_EQ(fills(), (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(MapPiecesTest, TheFirstWordKeepsItsLineAndItsSize) {
    WriteContent("formatter.json", R"({"components": {"FirstWordUntouchedRestInSmallerSize": {"smallSize": 30}}})");
    auto& formatter = *engine::Instantiate(engine::Assets::LoadTemplate("formatter"))
                           ->Get<Levels::UI::FirstWordUntouchedRestInSmallerSize>();
    // The first word gets a line of its own, and the rest follows in a smaller size with its
    // leading space kept. Later repeats of that word are cut from the rest, with case respected:
    // "Run to run the Run" loses its last word but keeps "run". A word may begin with a letter
    // outside ASCII. Text that opens with a space or a punctuation mark, or is empty, comes back
    // unchanged.
    for (const auto& [input, output] : {std::pair{"Smash all cars", "Smash\n<size=30> all cars</size>"},
                                        {"Run to run the Run", "Run\n<size=30> to run the </size>"},
                                        {"Über alles", "Über\n<size=30> alles</size>"},
                                        {" Smash", " Smash"},
                                        {"!Go", "!Go"},
                                        {"", ""}}) {
        EXPECT_EQ(formatter.Format(input), output) << input;
    }

    // Each tone has its own red value, so an answer with the wrong tone cannot compare equal by
    // chance.
    const UI::ColorStyle style{
        .dark = {0.1f, 0, 0, 1}, .normal = {0.2f, 0, 0, 1}, .label = {0.3f, 0, 0, 1}, .light = {0.4f, 0, 0, 1}};
    EXPECT_EQ(style.GetColor(UI::ColorStyle::ColorTone::Label), style.label);
    EXPECT_EQ(style.GetColor(UI::ColorStyle::ColorTone::Light), style.light);
    EXPECT_THROW(style.GetColor(static_cast<UI::ColorStyle::ColorTone>(7)), std::out_of_range);
}

}  // namespace
