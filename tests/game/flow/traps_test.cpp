/*
 * Boots small levels made of kit pieces, drives the player along them and checks what traps,
 * rivals and zones have done by a given distance. The level is given as JSON, and the tests then
 * look at the running game through the trap manager, the trap elements and the scene. Rivals are
 * reached through the element that holds them at that moment, and a car can pass from one element
 * to another. Most waiting is by the player's z, so on a closed road the order of the waits
 * matters.
 */
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/traps/trap_element_vehicle.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/flow/traps/triggers.h"
#include "game/flow/traps/vehicles_manager.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "ui/windows/ui_service.h"

namespace {

using engine::Ref;
using engine::Scenes;
using Managers::TrapManager;
using Managers::VehiclesManager;
using QNVehiclePhysics::Vehicle;
using testing::ElementsAre;

/// On the tests' road, z is the distance and x is three times the lane.
class TrapsTest : public GameTest {
protected:
    // Doubled braces come out of the format as single ones. The second argument is pasted in as
    // JSON, either one object or an array of them, which places the piece several times.
    static std::string Kit(std::string_view piece, std::string_view with) {
        return fmt::format(R"({{"template": "levels/kit/{}", "with": {}}})", piece, with);
    }

    void DriveTo(float distance) {
        // A condition on z alone is also met by a player who is beyond the distance or on the way
        // back, so a second lap needs another wait before this one.
        WaitFor("the player to get there", [distance] { return Player().Owner().Position().z >= distance; });
    }

    static TrapManager& Traps() { return *TrapManager::Instance; }
    // Gives the car that the element holds now, which is empty while its car serves another
    // element. Keep the result in a variable to follow one car through a relay.
    static Ref<Vehicle> RivalOf(int element) {
        return Traps().TrapElementVehicleList().at(element)->EnemiesList()[0].currVeh;
    }
    // Inactive cars count too, so parked rivals are included; the one taken off is the player's.
    static int RivalCount() { return static_cast<int>(Scenes::FindAll<Vehicle>(engine::Inactive::Include).size()) - 1; }
};

// One rival's piece and settings, with the place and direction it should have when the player
// arrives.
struct Meeting {
    const char* piece;
    const char* with;
    engine::Vec3 place;
    engine::Vec3 heading;
};

class MeetingTest : public TrapsTest, public testing::WithParamInterface<Meeting> {};

TEST_P(MeetingTest, TheRivalIsAtItsPlaceWhenThePlayerIs) {
    const Meeting& meeting = GetParam();
    BootLevel(Kit(meeting.piece, meeting.with));
    StartRun();
    // The rival is looked up 20 m early, which leaves time to switch off the collisions before the
    // cars meet.
    DriveTo(meeting.place.z - 20);
    const Ref<Vehicle> rival = RivalOf(0);
    // So that they do not crash on the way to one and the same point.
    for (const auto& own : Player().Owner().GetAllInChildren<engine::Collider>()) {
        for (const auto& other : rival->Owner().GetAllInChildren<engine::Collider>()) own->Ignore(*other);
    }
    DriveTo(meeting.place.z);

    // The tolerance covers the frame in which the wait ends, as both cars move on between frames.
    EXPECT_LT(engine::Distance(rival->Owner().Position(), meeting.place), 2.5f)
        << rival->Owner().Position().x << " " << rival->Owner().Position().z;
    EXPECT_LT(engine::Angle(rival->Owner().Forward(), meeting.heading), 8);
    EXPECT_GT(rival->GetCurrSpeed(), 20);
}

// A lane of 1 gives x = 3 and a lane of -2 gives x = -6. The swerve in the first row must not
// shift the meeting place, and the last row shows that a car from the right heads towards negative
// x.
INSTANTIATE_TEST_SUITE_P(
    Kit, MeetingTest,
    testing::Values(Meeting{"oncoming", R"({"distance": 250, "lane": 1, "swerve": -2})", {3, 0, 250}, {0, 0, -1}},
                    Meeting{"oncoming", R"({"distance": 95, "lane": -2})", {-6, 0, 95}, {0, 0, -1}},
                    Meeting{"slower", R"({"distance": 280, "lane": -1})", {-3, 0, 280}, {0, 0, 1}},
                    Meeting{"crossing", R"({"distance": 200, "lane": 1})", {3, 0, 200}, {1, 0, 0}},
                    Meeting{"crossing", R"({"distance": 200, "from": "Right"})", {0, 0, 200}, {-1, 0, 0}}));

TEST_F(TrapsTest, RivalsThatOverlapEachGetACarOfTheirOwn) {
    BootLevel(Kit("oncoming", R"([{"distance": 200, "lane": -1}, {"distance": 200, "lane": 1},
                                  {"distance": 240, "lane": 2}])"));
    StartRun();
    DriveTo(200);
    // The third car must exist as well, since its meeting at 240 m is too close to the first two
    // for one of their cars to get there.
    EXPECT_EQ(RivalCount(), 3);
    for (int element : {0, 1}) EXPECT_NEAR(RivalOf(element)->Owner().Position().z, 200, 4);
    DriveTo(240);
    EXPECT_NEAR(RivalOf(2)->Owner().Position().z, 240, 4);
}

TEST_F(TrapsTest, AWreckIsRelayedWholeToTheNextMeetingAndFromTheLastBackToTheFirst) {
    BootLevel(Kit("relay", R"({"meetings": [{"distance": 110, "lane": 2}, {"distance": 350, "lane": -1}]})"),
              R"("finish": 490)");
    // Held from the start, so that the checks below can tell the same car from a new one.
    const Ref<Vehicle> rival = RivalOf(0);
    StartRun();
    DriveTo(100);
    // Wrecked 10 m before its first meeting, so the car has to be repaired as well as moved.
    rival->DestroyCar(EndReason::BotDead);
    DriveTo(350);
    // The car has moved on to the second element, and the first is left without one.
    EXPECT_FALSE(RivalOf(0));
    ASSERT_EQ(RivalOf(1), rival);
    EXPECT_EQ(rival->GetHP(), 100);
    EXPECT_LT(engine::Distance(rival->Owner().Position(), engine::Vec3(-3, 0, 350)), 3);

    // Well past the last meeting at 350 m but short of the finish at 490 m, so the relay happens
    // during the run.
    DriveTo(460);
    EXPECT_EQ(RivalOf(0), rival);
    EXPECT_EQ(RivalCount(), 1);
}

TEST_F(TrapsTest, ARivalThatIsPushedAlongIsThrownAside) {
    BootLevel(Kit("slower", R"({"distance": 150})"));
    const Ref<Vehicle> rival = RivalOf(0);
    StartRun();
    DriveTo(235);
    // In the player's own axes, a negative z is behind and an x beyond 2 on either side is out of
    // the way; one of the two is enough.
    const engine::Vec3 place = Player().Owner().PointToLocal(rival->Owner().Position());
    EXPECT_TRUE(place.z < 0 || std::abs(place.x) > 2) << place.x << " " << place.z;
}

TEST_F(TrapsTest, ARelayBackToTheSameElementHolds) {
    BootLevel(Kit("oncoming", R"({"distance": 110, "lane": 2})"));
    StartRun();
    WaitFor("the trap", [] { return static_cast<bool>(Traps().CurrentTrap()); });
    // Must follow the wait for the trap to begin, since there is no current trap before that
    // either.
    WaitFor("its end", [] { return !Traps().CurrentTrap(); });
    ASSERT_TRUE(RivalOf(0));
    EXPECT_FALSE(RivalOf(0)->IsDriving());
    // With a single element the car is handed back to where it came from: it must still be held,
    // but stand still, at least 15 m behind the player.
    EXPECT_LT(RivalOf(0)->Owner().Position().z, Player().Owner().Position().z - 15);
}

TEST_F(TrapsTest, TrapsAheadComeFirstAndOnlyThoseOfThisLapAreChosen) {
    BootLevel(Kit("trap", R"([{"distance": 300, "lead": 0}, {"distance": 30, "lead": 0}, {"distance": 10, "lead": 0},
                              {"distance": 100, "lead": 0, "fromLap": 2, "untilLap": 3}])"));
    Traps().SortTrapsByPlayerPos();
    std::vector<float> distances;
    for (const auto& trap : Traps().Traps()) distances.push_back(trap->GetDistOnPath());
    // The player stands at 30 m, so 100 and 300 lie ahead and come first. The trap at exactly 30 m
    // counts as passed, and those behind follow in order of distance.
    EXPECT_THAT(distances, ElementsAre(100, 300, 10, 30));

    // The trap at 100 m is open in lap 2 but no longer in lap 3, so its upper limit is not
    // included; in lap 99 it is expected again. Laps are only ever counted up here, so the rows
    // must stay in rising order.
    for (const auto& [lap, next] : {std::pair(1, 300), {2, 100}, {3, 300}, {99, 100}}) {
        while (Level().LoopCount() < lap) Level().CountLap();
        EXPECT_EQ(Traps().GetNextTrap()->GetDistOnPath(), next) << "in lap " << lap;
    }
}

TEST_F(TrapsTest, RocksFallOnEntryAndASavedStagePutsThemAndThePlayerBack) {
    // The boulder is kinematic and without gravity, so it stays at a height of 9 until the trap
    // sets it going.
    BootLevel(Kit("trap", R"({"distance": 120, "lane": 2, "elements": [
        {"components": {"TrapElementRocks": {"rigidbodies": ["Boulder"]}}, "children": [
            {"name": "Boulder", "position": [0, 9, 0],
             "components": {"Body": {"kinematic": true, "useGravity": false}, "SphereCollider": {}}}]}]})"));
    const Ref<engine::Object> boulder = Scenes::FindObject("Boulder");
    StartRun();
    DriveTo(55);
    EXPECT_FLOAT_EQ(boulder->Position().y, 9);
    DriveTo(65);
    // Saved before the rock is down and the health is changed, so that going back has something to
    // undo.
    Traps().SavePlayerStage();
    const float health = Player().GetHP();
    DriveTo(120);
    EXPECT_LT(boulder->Position().y, 2);

    // Any value other than the saved one would do; it shows that the health is really put back.
    Player().SetHP(1);
    Traps().SetSavedStage();
    RunFrames(1);
    EXPECT_FLOAT_EQ(boulder->Position().y, 9);
    // The stage was saved just past 65 m, and one more frame has been driven since.
    EXPECT_NEAR(Player().Spline()->GetDistOnPath(), 66, 3);
    EXPECT_EQ(Player().GetHP(), health);
}

TEST_F(TrapsTest, ZonesActOnlyOnTheCarsThatTheyAreFor) {
    // The rival comes from beyond and reaches the zone at 130 m before its meeting at 110 m. That
    // zone leaves the player alone, while the one at 260 m is there to end the run.
    BootLevel(Kit("oncoming", R"({"distance": 110, "lane": 1})") + "," +
              Kit("kill_zone", R"([{"distance": 130, "size": [20, 4, 1], "player": false}, {"distance": 260}])") + "," +
              Kit("event_zone", R"({"distance": 120})") + "," + Kit("record_zone", R"({"distance": 60})") + "," +
              Kit("rescue_zone", R"({"distance": 200, "lane": 2, "size": [3, 4, 30]})"));
    std::string heard;
    const auto events = Scenes::FindFirst<TriggerEvent>();
    // The three callbacks write to one string, so it shows both how often each was called and in
    // what order.
    events->CallOnEnter([&] { heard += "in "; });
    events->CallOnExit([&] { heard += "out "; });
    GameManager::VehicleTeleported.Add(&Level(), [&] { heard += "rescued"; });

    StartRun();
    DriveTo(145);
    EXPECT_FALSE(Scenes::FindFirst<TriggerRecord>()->CheckIf_CanBeActivated());
    EXPECT_TRUE(RivalOf(0)->IsDestroyed());
    EXPECT_FALSE(Player().IsDestroyed());

    DriveTo(190);
    // A lane of 2 is x = 6, so this puts the player into the rescue zone, which the drive along
    // the middle would miss.
    Player().Owner().SetPosition({6, 0, 190});
    RunFrames(3);
    EXPECT_NEAR(Player().Owner().Position().x, 0, 0.5);
    // The event zone is heard just once each way, although a rival was also on the road.
    EXPECT_EQ(heard, "in out rescued");

    WaitFor("the end", [] { return Level().HasEnded(); });
    EXPECT_EQ(Level().GetEndReason(), EndReason::PlayerDead);
}

TEST_F(TrapsTest, TheFinishIgnoresRivalsAndHasAPlaceForThePitStop) {
    BootLevel(Kit("oncoming", R"({"distance": 170, "lane": 1})"), R"("finish": 200)");
    // The rival starts beyond the finish and has to cross it to reach 170 m, before the player
    // gets there.
    EXPECT_GT(RivalOf(0)->Owner().Position().z, 200);
    StartRun();
    WaitFor("the end", [] { return Level().HasEnded(); });
    EXPECT_NEAR(Player().Owner().Position().z, 200, 4);
    Traps().GetTrapMeta()->MoveCarsToMetaPoint();
    RunFor(0.5);
    // The pit stop's place is 14 m past the finish line.
    EXPECT_NEAR(Player().Owner().Position().z, 214, 0.5);
}

TEST_F(TrapsTest, ARivalIsOnTimeAgainInTheNextLap) {
    BootLevel(Kit("oncoming", R"({"distance": 150, "lane": 1})"), R"(
        "path": {"anchors": [[0, 1, 0], [0, 1, 200, 0], [60, 1, 260], [120, 1, 200, 180], [120, 1, 0, 180], [60, 1, -60]],
                 "isClosed": true},
        "rules": {"levelType": "Run", "fuelLostEveryDist": 0})");
    Traps().GetTrapMeta()->EnableMeta(false, 0);
    StartRun();
    // The road runs up at x = 0 and back at x = 120, and z falls below -30 only in the last bend.
    // Without this wait, the next one would be met in the first lap.
    WaitFor("the way round", [] { return Player().Owner().Position().z < -30; });
    DriveTo(150);
    EXPECT_NEAR(RivalOf(0)->Owner().Position().z, 150, 4);
}

TEST_F(TrapsTest, ACarOfALaterLapIsNotParkedInTheWayOfThisOne) {
    BootLevel(Kit("oncoming", R"([{"distance": 150, "fromLap": 2}, {"distance": 300, "lane": 1},
                                  {"distance": 200, "lane": 1, "car": "@cars/van", "fromLap": 3}])"));
    // In lap 1 only the meeting at 300 m is open. It is written second but found at index 2, as
    // the elements are expected in order of distance: 150, 200, 300.
    EXPECT_FALSE(RivalOf(0));
    EXPECT_TRUE(RivalOf(2));
    EXPECT_FALSE(RivalOf(1));
    const auto vans = VehiclesManager::Instance->PooledTemplates().at(1);
    EXPECT_FALSE(VehiclesManager::Instance->GetBot(vans)->Owner().IsActive());
}

TEST_F(TrapsTest, AStartDelaySetsAnElementOffOnceMore) {
    BootLevel(Kit("trap", R"({"distance": 200, "elements": [
        {"components": {"TrapElementRocks": {"rigidbodies": ["Boulder"], "startDelay": 1}}, "children": [
            {"name": "Boulder", "position": [0, 9, 0], "components": {"Body": {"kinematic": true}}}]}]})"));
    engine::Body& boulder = *Scenes::FindObject("Boulder")->Get<engine::Body>();
    // Makes the boulder kinematic again before each span, so the answer is about that span alone.
    // The seconds are divided by the time scale because the delay runs in game time.
    const auto isReleasedWithin = [&](double gameSeconds) {
        boulder.SetKinematic(true);
        RunFor(gameSeconds / engine::Time::Scale());
        return !boulder.IsKinematic();
    };
    // The second entry shows that the delay starts afresh. Each time the release falls between 0.9
    // and 1.1 seconds, and none follows in the next 1.5.
    for (int entry = 0; entry < 2; ++entry) {
        Traps().Traps().front()->OnTrapEnter();
        EXPECT_FALSE(boulder.IsKinematic());
        EXPECT_FALSE(isReleasedWithin(0.9));
        EXPECT_TRUE(isReleasedWithin(0.2));
        EXPECT_FALSE(isReleasedWithin(1.5));
    }
}

TEST_F(TrapsTest, ATrainStartsFromTheFirstPlaceOfThisLap) {
    BootLevel(Kit("trap", R"({"distance": 200, "elements": [{"template": "hazards/train",
        "components": {"TrapElementTrain": {"train": ".", "useSpecialLoc": true, "trainLocationList": ["A", "B"]}},
        "children": [{"name": "A", "position": [10, 0, 0], "components": {"TrainLocation": {"fromLoop": 2, "toLoop": 2}}},
                     {"name": "B", "position": [40, 0, 0], "components": {"TrainLocation": {"fromLoop": 2, "toLoop": 3}}}]}]})"));
    const engine::Object& head = *Scenes::FindObject("Train")->Find("Engine");
    // No place is open in lap 1, so the train stays where it was. Both are open in lap 2 and the
    // first, at 10, wins; lap 3 leaves only the one at 40, and in lap 4 the train remains there.
    for (const auto& [lap, place] : {std::pair(1, head.Position().x), {2, 10}, {3, 40}, {4, 40}}) {
        while (Level().LoopCount() < lap) Level().CountLap();
        Traps().Traps().front()->OnPrepare();
        EXPECT_NEAR(head.Position().x, place, 0.5) << "in lap " << lap;
    }
}

TEST_F(TrapsTest, ARecordIsCelebratedOnlyBeyondWhereItWasSet) {
    BootLevel(Kit("record_zone", R"([{"distance": 70}, {"distance": 100}])"));
    // From the spawn, which is at 30 m.
    Levels::LevelsHelper::Instance().GetLevelData()->SetDrivenRecord(60);
    StartRun();
    DriveTo(110);
    for (const auto& zone : Scenes::FindAll<TriggerRecord>()) {
        // The record of 60 m ends at z = 90. The zone at 70 m has been driven through but not used
        // up, while the one at 100 m has.
        EXPECT_EQ(zone->CheckIf_CanBeActivated(), zone->Owner().Position().z < 90);
    }
}

// Adds nothing to its base; it gives the long test a suite name by which it can be filtered.
class TrapsSlow : public TrapsTest {};

TEST_F(TrapsSlow, HazardsStrikeInTheNextLapAsTheyDidInTheFirst) {
    const std::pair<const char*, const char*> hazards[] = {{"train", R"({"distance": 250})"},
                                                           {"rocks", R"({"distance": 250})"},
                                                           {"falling_tree", R"({"distance": 250, "lane": 1})"}};
    for (const auto& [piece, with] : hazards) {
        SCOPED_TRACE(piece);
        BootLevel(Kit(piece, with), R"(
            "path": {"anchors": [[0, 1, 0], [0, 1, 400, 0], [60, 1, 460], [120, 1, 400, 180], [120, 1, 0, 180], [60, 1, -60]],
                     "isClosed": true},
            "finish": 1100, "rules": {"levelType": "AtoB", "loopCountMax": 2, "fuelLostEveryDist": 0})");
        // Registered only if absent, since the loop boots a level for each hazard.
        if (!Core::UI()->GetWindow("Meta")) {
            WriteContent("pit_stop.json", R"({"components": {"Rectangle": {}, "CanvasGroup": {}, "HudWindow": {}}})");
            Core::UI()->LoadAndRegisterWindow("pit_stop", "Meta");
        }
        // Goes straight on to the next lap, so nothing has to be tapped in the pit stop.
        Level().OnLevelLoopEnd.Add(&Level(), [] { Level().StartNextLap(); });
        // The hazard stands at 250 m, so the health lost between 200 and 300 m is its doing.
        const auto damageOfALap = [this] {
            DriveTo(200);
            const float before = Player().GetHP();
            DriveTo(300);
            return before - Player().GetHP();
        };
        StartRun();
        const float first = damageOfALap();
        // Without this, a hazard that missed in both laps would pass the comparison below.
        EXPECT_GT(first, 0);
        // At the end of the first measurement z is about 300, so a new one begun at once would
        // find its 200 m already reached.
        WaitFor("the next lap", [] { return Level().LoopCount() == 2 && !Level().IsInPitStop(); });
        EXPECT_EQ(damageOfALap(), first);
    }
}

}  // namespace
