/*
 * Runs whole levels in a booted game and checks how a run starts, ends, pays and is stored, and
 * how the loader recovers from bad indices and files. Most tests boot with changed rules or
 * content, drive or force an ending, and then read the stored progress of the level. `BootGame`
 * starts the game anew on the same store, and `BootGameAfterKill` does so as if the process had
 * been killed, so what a test expects afterwards must already have been stored. The loader, game
 * and level objects are reached through their instances on each use, because a boot or a reload
 * replaces them.
 */
#include <regex>

#include "engine/canvas/controls/joystick.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/runtime/application.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/level/single_task.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/stored_progress.h"
#include "game/flow/progress/unclaimed_reward.h"
#include "game/screens/hub/hud_manager.h"
#include "game/screens/windows/tutorial_window.h"
#include "game/support/game_test.h"
#include "game/support/tuning.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"
#include "sdk/services/remote/remote_config_service.h"
#include "states/state_service.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

using engine::KeyValueStore;
using engine::Time;
using Levels::LevelsHelper;
using Managers::LevelManager;

namespace {

class LevelFlowTest : public GameTest {
protected:
    static LevelLoader& Loader() { return *LevelLoader::Instance; }
    static GameManager& Game() { return *GameManager::Instance; }
    // The id has to be one of the catalogue's, since the result is dereferenced unchecked.
    // "fresh_paint" is the level that a new player starts on; "practice" is the one at index 0.
    static Levels::LevelData& Progress(const char* id = "fresh_paint") {
        return *LevelsHelper::Instance().GetLevelData(id);
    }

    void AwaitEndScreen() {
        WaitFor("the end screen", [] { return IsShown("End"); });
    }
};

using LevelFlowSlow = LevelFlowTest;

TEST_F(LevelFlowTest, ANewPlayerWaitsOnTheRoadOfTheFirstLevel) {
    BootGame();
    // The number is the index plus one: a new player starts at index 1, because index 0 is the
    // practice level.
    EXPECT_EQ(Loader().GetLevelNumber(), "02");
    EXPECT_EQ(engine::Scenes::Active()->Name(), "Countryside");
    EXPECT_EQ(Player().Owner().GetScene()->Name(), "Game");
    EXPECT_EQ(Time::Scale(), 1.5f);

    WaitFor("the state of play", [] { return Core::States()->Active()->Identifier() == "gameplay"; });
    EXPECT_TRUE(CanTap("Play"));
    EXPECT_LT(engine::Distance(Player().Owner().Position(), Level().PlayerSpawn()->Position()), 1.5f);
}

TEST_F(LevelFlowTest, AWinAndItsRewardSurviveAKill) {
    BootLevel({}, R"("finish": 120)");
    Loader().LoadLevel(0);
    AwaitLevel();
    StartRun();
    EXPECT_FALSE(engine::Graphics::IsScreenSleepAllowed());
    // Collects gold and ends the run by hand, so the end screen comes without the road being
    // driven.
    Level().UpdateCounter_Pickup(40);
    Level().OnLoopEnd({});
    Tap("Claim");
    EXPECT_TRUE(engine::Graphics::IsScreenSleepAllowed());
    WaitFor("the reward", [] { return Core::Store()->GetCurrencyCount() > 0; });
    const std::int64_t balance = Core::Store()->GetCurrencyCount();

    // Nothing is flushed here, so the claim itself must have stored the balance and the counts.
    BootGameAfterKill();
    EXPECT_EQ(Core::Store()->GetCurrencyCount(), balance);
    EXPECT_EQ(Progress("practice").CompletionCount(), 1);
    EXPECT_EQ(Progress("practice").StartsCount(), 1);

    StartRun();
    AwaitEndScreen();
    EXPECT_EQ(Level().GetEndReason(), EndReason::Win);
    BootGameAfterKill();
    // The level after index 1 is 2, unless the catalogue is shorter; then it is the last one.
    EXPECT_EQ(Loader().GetCurrLevelID(), std::min(2, LevelsHelper::Instance().GetMaxLvlCount() - 1));
    // The finish lies at 120, but the record counts from the spawn point and not from the start of
    // the path, so it comes to about 90.
    EXPECT_NEAR(Progress().GetDrivenRecord(), 90, 5);
}

TEST_F(LevelFlowTest, AnOfferedRewardIsPaidOnceWhateverPointAKillComesAt) {
    BootGame();
    // An offer that was never claimed is paid by the next start.
    UnclaimedReward::Offer(50);
    BootGameAfterKill();
    EXPECT_EQ(Core::Store()->GetCurrencyCount(), 50);

    // Nothing runs between the payout and the kill: the balance and the end of the offer are on disk together.
    UnclaimedReward::Offer(30);
    UnclaimedReward::Pay(30);
    // The second start shows that the payout is not repeated: 50 and 30 stay 80.
    for (int start = 0; start < 2; ++start) {
        BootGameAfterKill();
        EXPECT_EQ(Core::Store()->GetCurrencyCount(), 80) << start;
    }
}

// An offer that no end screen made, or one that a salvage put beside the balance that its payout left: the last
// game's payout, on 50 gold, of an offer of 30.
TEST_F(LevelFlowTest, AnOfferThatDoesNotCheckOutIsToldOnceMendedAndNotPaid) {
    using engine::KeyValueStore;
    const std::string key = GlobalString::user_unclaimedReward;
    const std::pair<const char*, std::function<void()>> offers[] = {
        {"edited to 100,000", [&] { KeyValueStore::SetInt(key, 100'000); }},
        {"edited to the largest integer", [&] { KeyValueStore::SetInt(key, std::numeric_limits<int>::max()); }},
        {"beside the balance of its payout",
         [&] {
             // The check is taken before the payout and put back afterwards with the offer. By
             // then the balance has gone from 50 to 80, so offer and check agree with each other
             // but no longer with the balance.
             const std::string check = KeyValueStore::GetString("user unclaimedReward check");
             UnclaimedReward::Pay(30);
             KeyValueStore::SetInt(key, 30);
             KeyValueStore::SetString("user unclaimedReward check", check);
         }},
        {"the text '0'", [&] { KeyValueStore::SetString(key, "0"); }},
        {"the text 'abc'", [&] { KeyValueStore::SetString(key, "abc"); }},
        {"the fraction 0.0", [&] { KeyValueStore::SetFloat(key, 0); }},
        {"-5", [&] { KeyValueStore::SetInt(key, -5); }},
    };
    BootGame();
    for (const auto& [name, damage] : offers) {
        SCOPED_TRACE(name);
        // Each row begins from the same sound state, a balance of 50 and a valid offer of 30,
        // which its damage then spoils.
        Core::Store()->SetCurrencyCount(50);
        UnclaimedReward::Offer(30);
        damage();
        // The damage has to be on disk, or the kill would lose it and the next start would find
        // the valid offer.
        KeyValueStore::Flush();
        // Read after the damage, because the row with the payout has raised the balance to 80.
        const std::int64_t balance = Core::Store()->GetCurrencyCount();
        BootGameAfterKill();
        EXPECT_EQ(Core::Store()->GetCurrencyCount(), balance);
        ExpectError(fmt::format("The stored progress '{0}'", key));
        WaitFor("the notice", [] { return !StoredProgress::HasUntoldDamage(); });

        // A game killed as soon as the notice is up has forgotten the damage, and stored 0 in the offer's place.
        RestartAfterKill();
        EXPECT_FALSE(StoredProgress::HasUntoldDamage());
        EXPECT_EQ(KeyValueStore::KindOf(key), engine::StoredKind::Int);
        EXPECT_EQ(KeyValueStore::GetInt(key), 0);
        // A second start finds nothing to mend: the balance is unchanged and no error is logged.
        BootGameAfterKill();
        EXPECT_EQ(Core::Store()->GetCurrencyCount(), balance);
        EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
    }

    // An offer from a game that kept no check is paid as it was.
    UnclaimedReward::Offer(30);
    // The list of written keys goes along with the check, so that nothing in the store says that a
    // check was ever kept.
    KeyValueStore::DeleteKey("user unclaimedReward check");
    KeyValueStore::DeleteKey(StoredProgress::WrittenKeysKey);
    KeyValueStore::Flush();
    BootGameAfterKill();
    // The last row left a balance of 50, and the offer adds its 30.
    EXPECT_EQ(Core::Store()->GetCurrencyCount(), 80);
}

TEST_F(LevelFlowTest, CoastingThroughTheFinishWithAnEmptyTankIsOneLoss) {
    BootLevel({}, R"("finish": 200)");
    int endScreens = 0;
    Level().OnLevelFinishStatus.AddUnowned([&] { ++endScreens; });
    StartRun();
    // The finish is at 200. With less than 4 m to go, the car still rolls across it after its tank
    // is emptied.
    WaitFor("the finish to come near", [] { return Player().Owner().Position().z > 196; });
    Player().AttHolder()->AddFuel(-1000);
    // The loss is decided here, before the finish. The crossing falls into the wait that follows
    // and must neither turn it into a win nor bring a second end screen.
    Level().CheckIf_Lose();
    RunFor(6);

    // If the car had stopped short of the finish, the single loss below would prove nothing.
    ASSERT_GT(Player().Owner().Position().z, 200);
    EXPECT_EQ(Level().GetEndReason(), EndReason::NoFuel);
    EXPECT_EQ(endScreens, 1);
    EXPECT_EQ(Progress().FailCount(), 1);
    EXPECT_EQ(Progress().CompletionCount(), 0);
}

TEST_F(LevelFlowTest, ALoadDuringTheLastWaitCreditsTheLevelThatWasRun) {
    BootLevel();
    StartRun();
    Level().FinishLevel_End(EndReason::Win);
    // The run is won, but its end screen is still to come. The load drops that screen, and the win
    // must go to the level that was driven and not to the one now loading.
    Loader().LoadLevel(0);
    EXPECT_FALSE(RunUntil([] { return IsShown("End"); }, 6));
    EXPECT_EQ(Progress().CompletionCount(), 1);
    EXPECT_EQ(Progress("practice").CompletionCount(), 0);
    EXPECT_TRUE(CanTap("Play"));
}

TEST_F(LevelFlowSlow, TheLevelsTypeDecidesWhatEndsARun) {
    using enum EndReason;
    // Each row gives the level's type, the reason reported and the ending expected, where nullopt
    // means that the run goes on. FinishLap, for example, ends an AtoB level as Win, while Win
    // itself leaves a GetScore level running.
    const std::tuple<std::string_view, EndReason, std::optional<EndReason>> cases[] = {
        {"AtoB", FinishLap, Win},       {"AtoB", BotFirstOnMeta, BotFirstOnMeta},
        {"Run", BotDead, std::nullopt}, {"Run", PlayerDestroyedByCar, PlayerDestroyedByCar},
        {"GetScore", FinishLap, Win},   {"GetScore", Win, std::nullopt},
    };
    BootLevel();
    // Running out of fuel is not a reason this check knows, whatever the level's type.
    EXPECT_THROW(Level().CheckIf_Win(NoFuel), std::out_of_range);
    for (const auto& [type, reason, end] : cases) {
        Tune(*Level().Config(), fmt::format(R"({{"levelType": "{}"}})", type));
        Level().CheckIf_Win(reason);
        EXPECT_EQ(Level().HasEnded() ? std::optional(Level().GetEndReason()) : std::nullopt, end);
        // The type is changed on the live config, so it is set back before the restart and does
        // not carry over into the next row.
        Tune(*Level().Config(), R"({"levelType": "Run"})");
        Level().RestartLevel();
        AwaitLevel();
    }
    // Both rows with FinishLap count as completions. Of the two other endings only one counts as a
    // failure.
    EXPECT_EQ(Progress().CompletionCount(), 2);
    EXPECT_EQ(Progress().FailCount(), 1);
}

TEST_F(LevelFlowSlow, ThreeLapsAreDrivenWithAPitStopBetweenThem) {
    // The level is a closed loop with oncoming traffic, driven three times, with a bar and a
    // record marker added so that the marker can be watched.
    BootLevel(R"({"template": "levels/kit/oncoming", "with": {"distance": 250, "lane": 2}},
        {"components": {"PathProgress": {"progress": "Bar", "progressRecord": "Record"}}, "name": "Progress",
         "children": [{"name": "Bar", "components": {"Slider": {}}}, {"name": "Record", "components": {"Slider": {}}}]})",
              R"(
        "path": {"anchors": [[0, 1, 0], [100, 1, 100], [200, 1, 0], [100, 1, -100]], "isClosed": true}, "finish": 590,
        "rules": {"levelType": "AtoB", "loopCountMax": 3, "winOnEnd": true, "fuelLostEveryDist": 0.05})");
    // A record from an earlier run, 200 m into the second lap: it shows only in that lap, where the car passes it.
    const int firstLap =
        590 - Level().PlayerRoutixSource()->Path().GetDistanceKDTree1(Level().PlayerSpawn()->Position());
    Progress().SetDrivenRecord(firstLap + 200);
    // The record was changed under a level that was already loaded; the restart makes the level
    // start with it.
    Level().RestartLevel();
    AwaitLevel();
    // The handler below hides this window, so a bare one is registered when the level brought
    // none.
    if (!Core::UI()->GetWindow("Meta")) {
        WriteContent("pit_stop.json", R"({"components": {"Rectangle": {}, "CanvasGroup": {}, "HudWindow": {}}})");
        Core::UI()->LoadAndRegisterWindow("pit_stop", "Meta");
    }
    int newLaps = 0;
    int teleports = 0;
    // The run's distance as each later lap begins.
    std::vector<int> lapStarts;
    // Raised as a later lap begins and not for the first, so three laps give two calls.
    Level().OnLevelNewLoop.AddUnowned([&] {
        ++newLaps;
        lapStarts.push_back(Level().DrivenSoFar(Player().Spline()->GetDistOnPath()));
    });
    // Plays the part of the player at the pit stop, closing the window and driving on at once. The
    // main camera is off while the car stands there and is back after `StartNextLap`.
    Level().OnLevelLoopEnd.Add(&Level(), [] {
        EXPECT_FALSE(engine::Camera::Main());
        HUDManager::Instance->HideWindow(PanelsType::Meta);
        Level().StartNextLap();
        EXPECT_TRUE(engine::Camera::Main());
    });
    GameManager::VehicleTeleported.Add(&Level(), [&] { ++teleports; });
    const auto record = Level().Owner().Find("../Progress/Record");
    const auto driven = [] { return Level().DrivenSoFar(Player().Spline()->GetDistOnPath()); };
    StartRun();
    // The record lies in the second lap, so its marker stays hidden during the first.
    EXPECT_FALSE(record->IsActive());
    WaitFor(
        "the second lap", [&] { return newLaps == 1; }, 60);
    EXPECT_TRUE(record->IsActive());
    WaitFor(
        "the record to be passed", [&] { return !record->IsActive(); }, 60);
    EXPECT_EQ(newLaps, 1);
    // The marker goes as the car reaches the record, which is 200 m into the second lap; the
    // counts of laps and metres have to agree on that.
    EXPECT_NEAR(driven(), firstLap + 200, 3);
    WaitFor(
        "the end of the run", [] { return Level().HasEnded(); }, 120);

    EXPECT_EQ(Level().GetEndReason(), EndReason::Win);
    EXPECT_EQ(newLaps, 2);
    // Each lap goes on from where the car stands; it is not put back to the start.
    EXPECT_EQ(teleports, 0);
    // Three laps of 590 m at one unit for 100 m.
    EXPECT_NEAR(Player().AttHolder()->GetFuelMaxValue() - Player().AttHolder()->GetFuelValue(), 17.7, 1);
    // The run's distance counts every lap from the spawn on, and beats the record of a run that ended in the second. A
    // later lap begins where the pit stop leaves the car, a little short of a whole round.
    const float length = Level().PlayerRoutixSource()->Path().Length();
    // The lines below index both entries, so a missing lap has to stop the test here.
    ASSERT_EQ(lapStarts.size(), 2U);
    const int laterLap = lapStarts[1] - lapStarts[0];
    EXPECT_NEAR(lapStarts[0], firstLap, 5);
    EXPECT_NEAR(laterLap, length, 25);
    // The whole distance is the metres driven before the third lap plus one more lap of the same
    // length as the second.
    EXPECT_NEAR(Level().DrivenDist(), lapStarts[1] + laterLap, 5);
    EXPECT_TRUE(Level().CheckIf_WasNewRecord());
    EXPECT_EQ(Progress().GetDrivenRecord(), Level().DrivenDist());
    AwaitEndScreen();
}

TEST_F(LevelFlowTest, TasksOfferTheStickAndDismissTheHintWhenItIsDraggedTheRightWay) {
    BootLevel({}, R"("rules": {"levelType": "Run", "singleTasks": [
        {"$type": "TaskSetVisibleJoysick", "invokeType": "OnStartLevel", "activeVertical": true},
        {"$type": "TaskDisableTutorial", "invokeType": "OnStartLoop", "activeOnUp": true}]})");
    StartRun();
    // The stick is made by the test and handed to the HUD, through which the tasks find it.
    const auto pad = engine::Object::Create("Stick", &HUDManager::Instance->PanelTutorial()->Owner());
    const auto stick = pad->Add<engine::Joystick>();
    HUDManager::Instance->AttachJoystick(stick);
    // The tasks are run by hand, because the stick did not exist yet when the run started.
    Level().Config()->RunTasks(InvokeType::OnStartLevel);
    EXPECT_EQ(stick->Axes(), engine::JoystickAxes::Vertical);

    using UI::Windows::TutorialWindow;
    TutorialWindow& hints = *HUDManager::Instance->PanelTutorial();
    // Shows the hint, drags once and tells whether the hint is still up. It is shown again on each
    // call, so one dismissal does not spoil the next check.
    const auto survives = [&](engine::Vec2 drag) {
        hints.ShowObject(TutorialWindow::SteeringHint);
        stick->Dragged.Raise(drag);
        return hints.IsObjectEnabled(TutorialWindow::SteeringHint);
    };
    stick->OnPointerDown({});
    Level().Config()->RunTasks(InvokeType::OnStartLoop);
    // A drag downwards leaves the hint up and one upwards dismisses it. The second upward drag
    // changes nothing, as the task stops listening once it has done its work.
    EXPECT_TRUE(survives({1, -1}));
    EXPECT_FALSE(survives({0, 1}));
    EXPECT_TRUE(survives({0, 1}));
}

TEST_F(LevelFlowTest, GoldBelowOneCoinCountsAsOne) {
    BootLevel({}, R"("rules": {"levelType": "Run", "pickupToCoinLevel": 0.5, "dmgToCoinLevel": 2})");
    Level().UpdateCounter_Pickup(0.3f);
    // The 0.3 picked up is raised to 1 and then multiplied by the level's 0.5, which gives 0.5;
    // the collected count shows that as one whole coin.
    EXPECT_EQ(Level().Counter_GoldFromPickup(), 0.5f);
    EXPECT_EQ(Level().Counter_collected(), 1);
    Level().UpdateCounter_Hit(0);
    Level().UpdateCounter_Hit(40);
    Level().UpdateCounter_Fuel();
    // The hit of 40 counts double through the level's factor of 2, which makes 80. The hit of 0
    // adds nothing, and neither does the fuel here.
    EXPECT_EQ(Level().Counter_collected(), 1 + 80 * Game().Config()->DmgToCoin());
}

TEST_F(LevelFlowSlow, TheLoaderStaysInsideTheCatalogue) {
    BootLevel();
    const int last = LevelsHelper::Instance().GetMaxLvlCount() - 1;
    // A stored index below the first level resumes at 1, the practice level's 0 included, and one
    // beyond the end resumes at the last level.
    for (const auto& [stored, resumed] : {std::pair{-3, 1}, {0, 1}, {999, last}}) {
        KeyValueStore::SetInt(GlobalString::user_lastPlayedLevelIndex, stored);
        BootGame();
        EXPECT_EQ(Loader().GetCurrLevelID(), resumed);
        EXPECT_EQ(LevelsHelper::Instance().GetCurrentIndex(), resumed);
    }

    Tune(const_cast<Levels::LevelsConfig&>(LevelsHelper::Instance().Config()),
         R"({"specialLevels": [{"id": "extra", "type": "Special", "levelTemplatePath": "levels/practice"}]})");
    // A plain load looks through the main list only, so a special level's id is not found there.
    // The refusal must leave the loader free for the requests that follow.
    Loader().LoadLevel("extra");
    ExpectError("Can't find level 'extra'. Check config!");
    EXPECT_FALSE(Loader().IsBusy());

    // Of two requests the later one counts.
    Loader().LoadLevel(0);
    Loader().LoadLevel_Special("extra");
    AwaitLevel();
    EXPECT_EQ(LevelsHelper::Instance().CurrentLevelId(), "extra");
    // A special level has no place in the main list, so the index stays where it was. It is not 0
    // either, which shows that the first request was dropped.
    EXPECT_EQ(Loader().GetCurrLevelID(), last);
    EXPECT_EQ(engine::Scenes::FindAll<LevelManager>().size(), 1);
}

TEST_F(LevelFlowSlow, UnloadingAtAnyMomentOfARunLeavesNothingBehind) {
    BootGame();
    // Reloads the level at 51 moments, from 0 to 37.5 s into a run, and then lets things settle
    // for 10 s before it counts the objects.
    const auto countAfterSweep = [this] {
        // From the first metres, through every crash, to the end screen.
        for (double moment = 0; moment < 38; moment += 0.75) {
            StartRun();
            RunFor(moment);
            Loader().ReloadLevel();
            AwaitLevel();
        }
        RunFor(10);
        return engine::Scenes::ObjectCount();
    };
    // The pools fill in the first sweep.
    const int objects = countAfterSweep();
    // One percent is allowed for chance: 2000 objects may become 2020. Losing a single object per
    // reload would add 51 and be noticed.
    EXPECT_LE(countAfterSweep(), objects + objects / 100);
}

TEST_F(LevelFlowTest, ALevelThatCannotBeLoadedIsNotRememberedAndTheLastOneThatLoadedComesInstead) {
    BootGame();
    // A good load first, so that this index is the one remembered when its file is spoilt.
    Loader().LoadLevel(2);
    AwaitLevel();
    // The fault, a word where a number belongs, sits on the second line, so the error proves that
    // the line is really counted.
    WriteContent("levels/market_day.json", "{\n\"template\": \"levels/base\", \"with\": {\"finish\": \"far\"}}");

    // The start goes on with the first level, and names the file and the line.
    BootGame();
    ExpectError("levels/market_day.json:2");
    EXPECT_EQ(Loader().GetCurrLevelID(), LevelLoader::FirstLevel);
    // The remembered index is replaced as well, or the next start would try the broken level
    // again.
    EXPECT_EQ(KeyValueStore::GetInt(GlobalString::user_lastPlayedLevelIndex), LevelLoader::FirstLevel);
    EXPECT_EQ(engine::Scenes::FindAll<LevelManager>().size(), 1);

    // Later in a run it is the level that loaded last.
    Loader().LoadLevel(3);
    AwaitLevel();
    Loader().LoadLevel(2);
    AwaitLevel();
    ExpectError("levels/market_day.json:2");
    // The broken level was asked for last, but the loader went back to 3, and the start below
    // resumes 3 too.
    EXPECT_EQ(Loader().GetCurrLevelID(), 3);
    StartRun();
    WaitFor("the run", [] { return Level().HasStarted(); });
    BootGame();
    EXPECT_EQ(Loader().GetCurrLevelID(), 3);
}

TEST_F(LevelFlowTest, WhenNoLevelCanBeLoadedTheProgramEndsAndSaysWhy) {
    // This is the first level, the one that a start falls back on, so nothing is left to load.
    // Even an empty file is reported with a line, its first.
    WriteContent("levels/fresh_paint.json", "");
    try {
        BootGame();
        ADD_FAILURE() << "The start went on.";
    } catch (const engine::Failure& failure) {
        EXPECT_THAT(failure.what(), testing::HasSubstr("levels/fresh_paint.json:1"));
    }
    ExpectError("The level 'fresh_paint' cannot be loaded");
}

TEST_F(LevelFlowTest, AStartThatCannotGoOnEndsTheProgramAndNamesTheFile) {
    // Reads the file as it was packaged, both to derive a broken version and to put the good one
    // back after each case.
    const auto packaged = [](const std::string& file) {
        return *engine::ReadFile(engine::Paths::PackagedContent() / file);
    };
    const std::string config = packaged("Core/config.json");
    // Only this one value changes, so the file still parses and the failure comes from the
    // framework's start, not from reading. If the pattern matched nothing, the start would succeed
    // and the test would fail.
    const std::string withoutCloud = std::regex_replace(
        config, std::regex(R"("defaultCloudDataContainerKey": "Local")"), R"("defaultCloudDataContainerKey": "")");
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"scenes/Game.json", "{", "The game cannot start: scenes/Game.json:1"},
        {"ui/windows/general.json", "", "The game cannot start: ui/windows/general.json:1"},
        {"Core/config.json", withoutCloud, "The framework did not start"},
    };
    for (const auto& [file, text, message] : cases) {
        WriteContent(file, text);
        try {
            BootGame();
            ADD_FAILURE() << file << ": the start went on.";
        } catch (const engine::Failure& failure) {
            EXPECT_THAT(failure.what(), testing::HasSubstr(message));
        }
        // The errors of this case are expected and are dropped, so they do not count against the
        // next one.
        log.TakeErrors();
        // Without the good file back in place, the next case would fail on this one and not on its
        // own.
        WriteContent(file, packaged(file));
    }
}

TEST_F(LevelFlowTest, AnEmptyCatalogueLoadsNothing) {
    BootLevel();
    Tune(const_cast<Levels::LevelsConfig&>(LevelsHelper::Instance().Config()), R"({"levels": []})");
    // With no levels there is no next index to work out; the request ends in an error and leaves
    // the loader free.
    Loader().LoadNextLevel();
    ExpectError("Can't find level");
    EXPECT_FALSE(Loader().IsBusy());
}

TEST_F(LevelFlowTest, TheTimeScaleAlwaysFindsItsWayBack) {
    BootLevel();
    const float normal = Time::Scale();
    Game().SetTimeScalePercent(0.2f, 1);
    RunFor(0.5);
    // Halfway through a fade from 1 to 0.2 the scale is 0.6 of normal.
    EXPECT_NEAR(Time::Scale(), 0.6f * normal, 0.05f);

    // A remote configuration puts the normal scale back at once. As nothing is slowed then, a return does nothing,
    // and the fade goes on to its own end.
    Halvenir::Firebase::IFirebaseRemoteConfigService::RemoteConfigLoadingSucceeded.Raise({});
    EXPECT_EQ(Time::Scale(), normal);
    Game().SetTimeScalePercent(1, 1);
    RunFor(0.6);
    // The fade to 0.2 was to last 1 s and 1.1 s have passed, so it is complete.
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f * normal);

    // A new slow motion cuts a return short, and must not block the next one.
    Game().SetTimeScalePercent(1, 1);
    Game().SetTimeScalePercent(0.2f, 0);
    // The pause falls into a slow motion, so ending it must bring back 0.2 of normal and not the
    // full scale.
    Game().PauseTime();
    EXPECT_EQ(Time::Scale(), 0);
    Game().UnPauseTime();
    EXPECT_FLOAT_EQ(Time::Scale(), 0.2f * normal);
    Game().SetTimeScalePercent(1, 0.5f);
    RunFor(0.6);
    // Compared exactly: the fade has to end on the normal scale itself and not merely close to it.
    EXPECT_EQ(Time::Scale(), normal);
    EXPECT_FALSE(Game().IsInSlowMotion());

    Game().SetTimeScalePercent(0.5f, 0);
    // The level is reloaded while the game is both slowed and paused, and neither may reach the
    // new level.
    Game().PauseTime();
    Loader().ReloadLevel();
    AwaitLevel();
    EXPECT_EQ(Time::Scale(), normal);
}

}  // namespace
