/*
 * Drives Routix paths through a real scene: each test spawns an object from JSON text, takes the
 * VertexPath that its RoutixSource builds, and compares the answers with points worked out by
 * hand. A path is asked in two ways, by exact distance along its curve and by whole-metre samples.
 * The sample searches remember the last hit and look only a short way past it, so the order of the
 * calls within a test is part of what is tested. Later tests go on to what is built on the path:
 * the swept road, things placed by distance and lane, and segment offsets.
 */
#include "engine/content/content_node.h"
#include "engine/physics/casts.h"
#include "engine/support/engine_test.h"
#include "engine/support/physics_props.h"
#include "engine/support/scene_checks.h"
#include "game/vehicles/path/routix_source.h"
#include "game/vehicles/path/special_segments.h"
#include "game/vehicles/path/types.h"

namespace Routix {
namespace {

using namespace engine;
using End = EndOfPathInstruction;

// The line is 100.5 long on purpose: its last whole-metre sample is 100, half a metre short of the
// true end, so the tests can tell the samples from the exact curve.
constexpr auto Straight = "[[0, 1, 10], [0, 1, 110.5]]";
constexpr auto Ring = R"({"anchors": [[0, 1, 0], [40, 1, 40], [80, 6, 0], [40, 1, -40]], "isClosed": true})";

class Paths : public EngineTest {
protected:
    // The types must be registered before a test spawns JSON that names them.
    Paths() { RegisterPathTypes(); }

    // The argument is pasted into the JSON unquoted, so it must itself be valid JSON: either a
    // bare array of anchors or an object with further settings.
    Ref<RoutixSource> AddSource(const std::string& path) {
        return Spawn(*this, R"({"name": "Road", "components": {"Routix.RoutixSource": {"path": )" + path + "}}}")
            ->Get<RoutixSource>();
    }
    VertexPath& AddPath(const std::string& path) { return AddSource(path)->Path(); }

    // The point that lies the given distance along Straight, which starts at z 10 and runs along z
    // at height 1.
    static Vec3 Metre(float distance) { return {0, 1, 10 + distance}; }
};

TEST_F(Paths, DistancesPastTheEndsLoopReverseOrStop) {
    VertexPath& path = AddPath(Straight);
    EXPECT_EQ(path.NumPoints(), 2);
    // On a length of 100.5, Loop wraps (-10 gives 90.5, and the end itself gives 0), Reverse runs
    // back from the end (110.5 is 10 too far, so 90.5), and Stop clamps. A distance that is not a
    // number reads as the start.
    const std::tuple<float, End, float> cases[] = {
        {30, End::Loop, 30},     {100.5f, End::Loop, 0},   {-10, End::Loop, 90.5f}, {110.5f, End::Reverse, 90.5f},
        {-10, End::Reverse, 10}, {500, End::Stop, 100.5f}, {-1, End::Stop, 0},      {NAN, End::Stop, 0}};
    for (const auto& [distance, end, expected] : cases) {
        EXPECT_TRUE(IsNear(path.GetPointAtDistance(distance, end), Metre(expected))) << distance;
    }
    EXPECT_TRUE(IsNear(path.GetClosestPointOnPath({7, 0, 35}), Metre(25)));
    // With false, the position given is not searched for: the origin is nearest to the start, at
    // 0, yet the answer is the 25 found by the query on the line above. Swapping the two lines
    // would break this.
    EXPECT_NEAR(path.GetClosestDistanceAlongPath({}, false), 25, 1e-3);
    EXPECT_NEAR(path.GetClosestTimeOnPath({0, 0, 900}), 1, 1e-6);
}

TEST_F(Paths, AnchorsGiveASmoothRoadThatKeepsItsStraights) {
    VertexPath& path = AddPath("[[0, 1, 0], [0, 1, 300, 0], [60, 1, 450], [200, 15, 600], [400, 15, 650]]");
    EXPECT_TRUE(IsNear(path.GetPointAtDistance(250), {0, 1, 250}, 0.02f));
    EXPECT_LT(Distance(path.GetClosestPointOnPath({60, 1, 450}), Vec3(60, 1, 450)), 0.05f);
    // Stops one short of the last sample, so that metre + 1 still names a sample of its own. A
    // clamped one would give a step of length 0 and fail the spacing check.
    for (int metre = 1; metre < path.GetRoadLenght(); ++metre) {
        const Vec3 in = path.GetPos_AtDistKD(metre) - path.GetPos_AtDistKD(metre - 1);
        const Vec3 out = path.GetPos_AtDistKD(metre + 1) - path.GetPos_AtDistKD(metre);
        ASSERT_LT(Angle(in, out), 0.8f) << metre;
        ASSERT_NEAR(Length(in), 1, 1e-3) << metre;
        // Allows heights from 0.999 to 15.001, the range of the anchors, so the smoothing may not
        // dip below the road or overshoot the hill.
        ASSERT_NEAR(path.GetPos_AtDistKD(metre).y, 8, 7.001) << metre;
    }
}

TEST_F(Paths, NormalsStartUprightAndMeetAcrossALoop) {
    VertexPath& ring = AddPath(Ring);
    EXPECT_TRUE(IsNear(ring.GetNormal(0), Axis::Up));
    // The last point sits at the seam beside the first, so a normal that came back tilted after
    // the climb would show as a twist there.
    EXPECT_TRUE(IsNear(ring.GetNormal(ring.NumPoints() - 1), Axis::Up, 0.005f));
    EXPECT_TRUE(IsNear(ring.GetRotationAtDistance(70) * Axis::Forward, ring.GetDirectionAtDistance(70), 0.01f));

    // Left open on purpose: each use adds its own member and the closing brace.
    const std::string line = R"({"anchors": [[0, 0, 0], [0, 0, 9]], )";
    EXPECT_TRUE(IsNear(AddPath(line + R"("space": "xz"})").GetNormal(0), Axis::Right));
    VertexPath& twisted = AddPath(line + R"("perAnchorNormalsAngle": [0, 90], "flipNormals": true})");
    EXPECT_TRUE(IsNear(twisted.GetNormal(0), -Axis::Up));
    // The flip turns up into down, and the quarter turn at the second anchor then takes down to
    // the right. Without the flip it would point left.
    EXPECT_TRUE(IsNear(twisted.GetNormal(1), Axis::Right));
}

// The first search covers the whole path and finds 40. From then on the window reaches 19 samples
// past the last hit, so asking for 90 gives 40 + 19 = 59, and asking for 10 stays at 59 because
// nothing behind the hit is searched.
TEST_F(Paths, TheWindowLooksAheadAndNeverGoesBackByItself) {
    VertexPath& path = AddPath(Straight);
    const auto search = [&](float distance, int back = 0) {
        return RoundToInt(path.GetClosestPointOnPathKDTree2(Metre(distance), false, back).z - 10);
    };
    EXPECT_EQ(search(40), 40);
    EXPECT_EQ(search(90), 59);
    EXPECT_EQ(search(10), 59);
    // Allowing 20 samples back does not change what this call returns, but it leaves the last
    // point at 50, as the next line shows.
    EXPECT_EQ(search(50, 20), 59);
    EXPECT_EQ(path.GetDist_OfLastPoint(), 50);
    // Searches the whole path without moving the last point, which is why the next line still
    // counts from 50.
    EXPECT_EQ(path.GetDistanceKDTree1(Metre(3)), 3);
    EXPECT_EQ(path.GetDist_LastPoint(2), 52);

    path.SetNewPoint(5);
    EXPECT_EQ(search(8), 8);
    path.SetNewPoint(95);
    EXPECT_EQ(search(300), 100);
    EXPECT_EQ(path.GetDist_OfLastPoint(), 100);
    // The last point is the final sample, so looking 5 further is clamped to the same sample and
    // the difference is zero. Callers must not take it for a usable direction.
    EXPECT_EQ(path.GetDir_LastPoint(5), Vec3());
    EXPECT_EQ(search(92, 10), 92) << "the lower bound is dropped at the end";
    // Puts the window back at the start, so 70 is out of reach and the answer is 19. ResetKDTree
    // below also forgets the window, so that the next search covers the whole path again.
    path.ResetKDTree2();
    EXPECT_EQ(search(70), 19);
    path.ResetKDTree();
    EXPECT_EQ(search(70), 70);
}

TEST_F(Paths, TheWindowFollowsALoopRoundAndRound) {
    VertexPath& ring = AddPath(Ring);
    const int samples = ring.GetRoadLenght() + 1;
    // Steps of 7 stay well within the window's reach, and three laps cross the seam each time,
    // where the window has to continue at sample 0. Each place is itself a sample, so exact
    // equality is expected.
    for (int driven = 0; driven < 3 * samples; driven += 7) {
        const Vec3 place = ring.GetPos_AtDistKD(driven % samples);
        ASSERT_EQ(ring.GetClosestPointOnPathKDTree(place, false), place) << driven;
        ASSERT_EQ(ring.GetDist_OfLastPoint(), driven % samples);
    }
}

TEST_F(Paths, IndexesAreClampedOrWrappedHoweverFarOut) {
    VertexPath& open = AddPath(Straight);
    EXPECT_EQ(open.GetPos_LastPointKD(0), Metre(0)) << "no last hit reads as sample 0";
    EXPECT_EQ(open.GetDist_OfLastPoint(), 0);
    EXPECT_EQ(open.GetPos_AtDistKD(-3), Metre(0));
    EXPECT_TRUE(IsNear(open.GetPos_AtDistKD(INT_MAX, 5), Metre(100)));
    // The far sample is clamped to 100, so the vector is 100 - 98 = 2 long. It is a difference of
    // positions, not a unit vector.
    EXPECT_TRUE(IsNear(open.GetDir_AtDist(98), {0, 0, 2}));
    EXPECT_EQ(open.GetDist_Forward(90, 20), 100);
    // An open path has no way round from 90 to 20, so the way forward ends at 100, which is 10 on.
    // GetDist_BetweenDist gives 0 for the same pair.
    EXPECT_EQ(open.GetDistTo_SimpleForward(90, 20), 10);
    EXPECT_EQ(open.GetDist_BetweenDist(90, 20), 0);
    EXPECT_EQ(open.GetDist_BetweenDist(90, 120), 10);
    // Both starts are clamped: -7 becomes 0, from where the window reaches 19, and 5000 becomes
    // the last sample, 100.
    for (const int start : {-7, 5000}) {
        open.SetNewPoint(start);
        EXPECT_TRUE(IsNear(open.GetClosestPointOnPathKDTree(Metre(100), false), Metre(start < 0 ? 19 : 100)));
    }

    VertexPath& ring = AddPath(Ring);
    const int last = ring.GetRoadLenght();
    ring.SetNewPoint(2);
    // On a ring, indexes wrap with a period of last, not of last + 1: 2 - 5 = -3 becomes last - 3,
    // and whole laps in either direction change nothing. Sample last thus counts as sample 0, as
    // GetDist_Forward shows below.
    EXPECT_EQ(ring.GetDist_LastPoint(-5), last - 3);
    EXPECT_EQ(ring.GetDist_LastPoint(-5 - 4 * last), last - 3);
    EXPECT_EQ(ring.GetDist_LastPoint(4 * last), 2);
    EXPECT_EQ(ring.GetDist_Forward(last - 1, 1), 0);
    // Five metres to the seam and three beyond it.
    EXPECT_EQ(ring.GetDistTo_SimpleForward(last - 5, 3), 8);
    EXPECT_EQ(ring.GetDist_BetweenDist(last - 5, 3), 8);
}

TEST_F(Paths, OddLengthsAndFaultyContentAreSafe) {
    // Both anchors coincide, so the length is 0, and a division by it would give NaN. Each query
    // has to answer with the one point there is.
    for (const auto* text : {"[[3, 2, 1], [3, 2, 1]]", R"({"anchors": [[3, 2, 1], [3, 2, 1]], "isClosed": true})"}) {
        VertexPath& dot = AddPath(text);
        EXPECT_EQ(dot.GetPointAtDistance(5), Vec3(3, 2, 1));
        EXPECT_EQ(dot.GetPos_AtDistKD(-9), Vec3(3, 2, 1));
        EXPECT_EQ(dot.GetClosestPointOnPathKDTree({}, false), Vec3(3, 2, 1));
        EXPECT_EQ(dot.GetClosestTimeOnPath({}), 0);
    }
    EXPECT_EQ(AddPath("[[0, 0, 0], [0, 0, 100]]").GetPos_AtDistKD(100), Vec3(0, 0, 100));
    // One anchor, points of two numbers, and an object without anchors: each must be refused with
    // an error rather than give a path.
    for (const auto* text : {"[[0, 0, 0]]", "[[0, 0], [1, 1]]", R"({"points": [[0, 0, 0], [1, 1, 1]]})"}) {
        EXPECT_THROW(AddPath(text), ContentError) << text;
    }
}

TEST_F(Paths, AnEditOrAMoveRebuildsThePathOfThatCopyAlone) {
    const auto original = AddSource(Straight);
    VertexPath& path = original->Path();
    const auto copy = Instantiate(original, {.position = Vec3(5, 0, 0)});
    EXPECT_EQ(copy->Path().GetPoint(0), Vec3(5, 1, 10));

    int updates = 0;
    original->PathUpdated.AddUnowned([&] { ++updates; });
    AddBox({0, 2, 110}, {20, 2, 20})->Owner().SetLayer(Layers::Index("Track"));
    original->AdjustPathY();
    EXPECT_EQ(updates, 1);
    // The path is rebuilt in place, so references that callers hold stay valid and see the new
    // points.
    EXPECT_EQ(&original->Path(), &path);
    EXPECT_TRUE(IsNear(path.GetPoint(path.NumPoints() - 1), {0, 4, 110.5f}));
    copy->Owner().SetPosition({});
    // The move brings the copy from x 5 to x 0, and its far end still has height 1, so the lift of
    // the original's end to 4 has not reached it.
    EXPECT_TRUE(IsNear(copy->Path().GetPoint(1), Metre(100.5f)));
}

TEST_F(Paths, ARoadSweptAlongAPathIsSolidUnderEveryLane) {
    const Ref<Object> object = Spawn(*this, R"({"name": "Road", "position": [30, 0, 0], "components": {
        "RoutixSource": {"path": [[0, 1, 0], [0, 1, 100, 0], [60, 1, 250], [200, 15, 400], [400, 15, 450]]},
        "Sweep": {"strips": [{"points": [[-7.5, 0], [7.5, 0]], "solid": true}]}, "MeshCollider": {}}})");
    const auto road = object->Get<RoutixSource>();
    // Steps of 3.3 fall between the whole-metre samples too. Lanes are 3 apart, as the level test
    // below shows, so lane 2 lies 6 from the middle, inside the strip's 7.5.
    for (float distance = 1; distance < road->RouteLength(); distance += 3.3f) {
        for (const float lane : {-2.0f, 0.0f, 2.0f}) {
            const RoutePoint place = road->SurfaceAt(distance, lane);
            // Starts 1 above the surface and reaches 1 below it, so a hit at distance 1 means that
            // the collider is where SurfaceAt says.
            const auto hit = Raycast({place.position + Axis::Up, -Axis::Up}, 2);
            ASSERT_TRUE(hit) << distance << ", " << lane;
            ASSERT_NEAR(hit->distance, 1, 0.03) << distance << ", " << lane;
        }
    }
}

/// Notes where its object was when it was created.
struct Newcomer : Component {
    void OnCreate() override { createdAt = Owner().Position(); }

    Vec3 createdAt;
};

TEST_F(Paths, ALevelPlacesThingsAndPathsByDistanceAndLane) {
    // Must come before the spawn, whose JSON names the type.
    TypeModule("Tests").Add<Newcomer>("Newcomer");
    const Ref<Object> level = Instantiate(Spawn(*this, R"({"name": "Level", "children": [
        {"name": "Oncoming", "components": {"Routix.RoutixSource": {"stations": [[150, -1], [100, -1], [20, 1]]}}},
        {"name": "Coin", "components": {"Newcomer": {},
            "Routix.PathPlacement": {"distance": 40, "lane": 2, "height": 0.5, "turn": 90}}},
        {"name": "Rival", "active": false, "components": {"Routix.PathPlacement": {"along": "../Oncoming", "distance": 10}}},
        {"name": "Road", "components": {"Routix.RoutixSource": {"path": [[0, 1, 0], [200, 1, 0]]},
            "SpecialSegments": {"offsetRange": [{"start": 10, "end": 50, "maxOffset": 4}, {"start": 30, "end": 70}]}}}]})"),
                                          {.position = Vec3(0, 0, 1000)});
    // Lane 2 is 6 to the right of a road along x, so z is 1000 - 6, and the surface lies 1 below
    // the path, so a height of 0.5 gives y 0.5. It holds already in OnCreate, although Newcomer is
    // listed before the placement and Road comes after Coin.
    EXPECT_TRUE(IsNear(level->Find("Coin")->Get<Newcomer>()->createdAt, {40, 0.5f, 994}));
    EXPECT_TRUE(IsNear(level->Find("Coin")->Forward(), {0, 0, -1}));
    // Placed although it is inactive: 10 along the oncoming route from x 150 gives 140, and lane
    // -1 puts it at z 1003.
    EXPECT_TRUE(IsNear(level->Find("Rival")->Position(), {140, 0, 1003}));
    EXPECT_TRUE(IsNear(level->Find("Rival")->Forward(), {-1, 0, 0}));
    EXPECT_TRUE(
        IsNear(level->Find("Oncoming")->Get<RoutixSource>()->Path().GetPointAtTime(1, End::Stop), {20, 1, 997}));

    const auto segments = level->Find("Road")->Get<SpecialSegments>();
    // Both ends of a row are exclusive: at 10 no row holds and the offset is 9, at 11 it is 4. At
    // 40 both rows hold and the answer is 4, not the 5 of the second row, which shows at 50 once
    // the first has ended.
    for (const auto& [distance, offset] : {std::pair(10, 9), {11, 4}, {40, 4}, {50, 5}, {70, 9}}) {
        EXPECT_EQ(segments->GetOffset(distance), offset) << distance;
    }
    ASSERT_NE(segments->LastRowAt(40), nullptr);
    // Where rows overlap, this takes the later one, unlike GetOffset, which answers with the first
    // row's 4 at the same distance.
    EXPECT_EQ(segments->LastRowAt(40)->start, 30);
    EXPECT_EQ(segments->LastRowAt(70), nullptr);
}

}  // namespace
}  // namespace Routix
