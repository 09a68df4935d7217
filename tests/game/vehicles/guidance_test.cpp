/*
 * Boots levels from JSON and checks what guides the player: arrows, studs, distance signs, the
 * progress bar with its record, and the ground swept along a road. The driving tests wait until
 * the car reaches a distance on its path and then read the live scene, so many expected positions
 * are offsets from the car at that moment. The roads test starts no run and compares raycasts and
 * swept surfaces with the path instead.
 */
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/text/text.h"
#include "engine/physics/casts.h"
#include "engine/render/shapes/sweep.h"
#include "engine/scene/scenes.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/support/game_test.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/guidance/path_indicator.h"
#include "game/vehicles/guidance/path_progress.h"
#include "game/vehicles/path/routix_source.h"

namespace {

using engine::Ref;
using engine::Scenes;
using engine::Vec3;

class GuidanceSlow : public GameTest {
protected:
    /// Where the active copies of a template stand, in the order of the straight road.
    static std::vector<Vec3> Places(const std::string& name) {
        // Spawned copies carry the template's name plus "(Clone)", which leaves out the template
        // itself. Sorting by z puts the farthest copy at back() only while the road runs along z.
        std::vector<Vec3> places;
        for (const auto& renderer : Scenes::FindAll<engine::MeshRenderer>()) {
            if (renderer->Name() != name + "(Clone)" || !renderer->IsActiveAndEnabled()) continue;
            places.push_back(renderer->Owner().Position());
        }
        std::ranges::sort(places, {}, [](const Vec3& place) { return place.z; });
        return places;
    }

    static std::multiset<std::string> SignTexts() {
        std::multiset<std::string> texts;
        for (const auto& sign : Scenes::FindAll<DistanceDisplayer>()) {
            if (sign->IsActiveAndEnabled()) texts.emplace(sign->Owner().GetInChildren<engine::Text>()->GetText());
        }
        return texts;
    }

    // Returns at once if the car is already past the distance, so on a closed path the distance
    // has to wrap before a lower one is asked for.
    void DriveTo(float distance) {
        WaitFor("the car", [=] { return Player().Spline()->DistOnPath() >= distance; });
    }
};

TEST_F(GuidanceSlow, MarkersRollAheadOfTheCarAndGoWithTheLevel) {
    BootLevel({}, R"("segments": [{"start": 200, "end": 300, "maxOffset": 7, "speedDefault": 100}])");
    StartRun();
    DriveTo(230);
    const std::vector<Vec3> arrows = Places("Arrow");
    ASSERT_EQ(arrows.size(), 10);
    // With the car at 230 the last arrow stands about 36 m ahead; its 7 m sideways is the
    // segment's maxOffset.
    EXPECT_NEAR(arrows.back().z, 266, 8);
    EXPECT_NEAR(std::abs(arrows.back().x), 7, 0.01f);
    // Studs reach from 10 m behind the car (220) to 80 m ahead of it (310).
    const std::vector<Vec3> studs = Places("Stud");
    ASSERT_EQ(studs.size(), 60);
    EXPECT_NEAR(studs.front().z, 220, 1);
    EXPECT_NEAR(studs.back().z, 310, 1);
    EXPECT_NEAR(studs.back().y, 0.02f, 0.01f);
    EXPECT_THAT(SignTexts(), testing::ElementsAre("100", "100", "200", "200", "300", "300"));

    Level().RestartLevel();
    RunFor(0.2);
    AwaitLevel();
    EXPECT_THAT(Places("Arrow"), testing::IsEmpty());
    EXPECT_THAT(SignTexts(), testing::IsEmpty());
}

TEST_F(GuidanceSlow, TheSecondLapHasItsMarkersAndHazardsBack) {
    BootLevel(R"({"template": "levels/kit/rocks", "with": {"distance": 150}})", R"("finish": 520,
        "path": {"isClosed": true, "anchors":
        [[0, 1, 0, 0], [0, 1, 160, 0], [55, 1, 215], [110, 1, 160, 180], [110, 1, 0, 180], [55, 1, -55]]})");
    StartRun();
    DriveTo(500);
    // Switched off by hand, so the hit on the second lap shows that the loop events brought the
    // trap back.
    Managers::TrapManager::Instance->GetTrapMeta()->Owner().SetActive(false);
    Level().OnLevelLoopEnd.Raise();
    Level().OnLevelNewLoop.Raise();
    const float health = Player().GetHP();
    // The car is still near 500 here, where DriveTo(100) would return immediately.
    WaitFor("the start of the path", [] { return Player().Spline()->DistOnPath() < 100; });
    DriveTo(100);
    EXPECT_NEAR(Places("Arrow").back().z, 136, 8);
    DriveTo(170);
    EXPECT_EQ(Player().GetHP(), health - 20);
}

TEST_F(GuidanceSlow, AStartBeforeTheMarkersExistIsPutOffAndAShortRoadGetsWhatFits) {
    BootLevel(R"({"active": false, "name": "Short", "position": [500, 0, 0], "components": {
        "RoutixSource": {"path": [[0, 1, 0], [0, 1, 20.5]]}, "PathIndicator": {"config": "settings/path_indicator"}}})");
    // No frame runs between switching the object on and starting the level, so the start arrives
    // before the markers are there.
    Level().Owner().Find("../Short")->SetActive(true);
    Level().StartLevel();
    RunFor(1);
    // Short stands at x = 500, so x > 400 leaves out the arrows of the level's own road.
    EXPECT_EQ(std::ranges::count_if(Places("Arrow"), [](const Vec3& place) { return place.x > 400; }), 4);
}

TEST_F(GuidanceSlow, TheBarShowsProgressAndTheRecordUntilItIsBeaten) {
    BootLevel(R"({"components": {"PathProgress": {"progress": "Bar", "progressRecord": "Record"}}, "name": "Progress",
        "children": [{"name": "Bar", "components": {"Slider": {}}}, {"name": "Record", "components": {"Slider": {}}}]})");
    const Ref<engine::Object> widget = Level().Owner().Find("../Progress");
    const auto record = widget->Find("Record")->Get<engine::Slider>();
    EXPECT_FALSE(record->Owner().IsActive());

    // The numbers fit a drive counted from 30 m over a length of 370 m: a record of 185 is 0.5,
    // the car at 104 has driven 74, which is 0.2, and the marker stands at 185 + 30 = 215.
    Level().UpdateDrivenRecord(185);
    widget->Get<PathProgress>()->Init();
    EXPECT_NEAR(record->GetValue(), 0.5f, 0.01f);
    StartRun();
    DriveTo(104);
    EXPECT_NEAR(widget->Find("Bar")->Get<engine::Slider>()->GetValue(), 0.2f, 0.01f);
    EXPECT_TRUE(record->Owner().IsActive());
    DriveTo(220);
    EXPECT_FALSE(record->Owner().IsActive());
    ASSERT_EQ(Places("RecordMarker").size(), 1);
    EXPECT_NEAR(Places("RecordMarker")[0].z, 215, 1.1f);
}

using RoadsSlow = GameTest;

TEST_F(RoadsSlow, OnATightCircuitNoGroundCoversALaneTheEndsMeetAndAClearingIsLevel) {
    for (const char* name : {"countryside", "canyon", "town", "snow"}) {
        SCOPED_TRACE(name);
        BootLevel(R"({"components": {"Clearing": {"distance": 100}}})", fmt::format(R"("road": "roads/{}", "path": {{
            "anchors": [[0, 1, 0, 0], [0, 1, 200, 0], [100, 1, 200, 180], [100, 1, 0, 180]], "isClosed": true}})",
                                                                                    name));
        Routix::RoutixSource& road = *Level().PlayerRoutixSource();
        const auto ground = road.Owner().Child(0)->Find("Ground")->Get<engine::Sweep>();
        const float length = road.RouteLength();
        for (float distance = 0; distance < length; distance += 3) {
            const Vec3 above = road.SurfaceAt(distance, 2).position + Vec3(0, 60, 0);
            // The ray starts 60 m up and is 61 m long, so it ends 1 m below the surface. Ground
            // lying over the lane would be hit first and fail the name check.
            const auto hit = engine::Raycast({above, -engine::Axis::Up}, 61, engine::LayerMask::Named({"Track"}));
            ASSERT_TRUE(hit && hit->collider->Name() == "Track") << distance;
            // The straights are 100 m apart, so a point a full 90 m inside one would lie 10 m from
            // the other. More than 12 m shows that the ground is held back before it gets there.
            const Vec3 farInside = ground->SurfaceAt(distance, 90).value();
            ASSERT_GT(engine::Distance(road.Path().GetClosestPointOnPath(farInside), farInside), 12) << distance;
        }
        EXPECT_LT(engine::Distance(*ground->SurfaceAt(0, -60), *ground->SurfaceAt(length, -60)), 0.05f);
        EXPECT_NEAR(ground->SurfaceAt(100, -60)->y, 0, 0.01f);
    }
}

}  // namespace
