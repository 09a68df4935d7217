/*
 * Sets up a road, the managers and a player car in a sandbox, without booting the game. The
 * constructor builds them in order of need: managers and their configs first, then the car on the
 * road, then input and the camera. Everything made from text goes through Spawn, and every car,
 * player or bot, through PlaceCar. Tests then add bots and blocks and read the car's place with
 * Offset and Tilt.
 */
#include "game/support/test_track.h"

#include "engine/scene/instantiate.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_config_so.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/screens/hub/hud_manager.h"
#include "game/support/tuning.h"
#include "game/types.h"
#include "game/vehicles/camera/vehicle_camera_follow.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"

using namespace engine;
using Routix::RoutixSource;

namespace {

Ref<Object> Load(const std::string& path) {
    return Instantiate(Assets::LoadTemplate(path));
}

}  // namespace

TestTrack::TestTrack(Sandbox& sandbox, const std::string& path, const std::string& segments) : sandbox(sandbox) {
    RegisterGameTypes();

    // `path` is JSON text, not a file name. It is used twice, for the road and for the separate
    // source that the camera follows.
    const std::string source = R"("RoutixSource": {"path": )" + path + "}";
    // On an inactive object their hooks never run.
    const Ref<Object> track = Spawn(R"({"name": "Track", "children": [
        {"name": "Road", "tag": "Track", "layer": "Track", "components": {)" +
                                    source + R"(,
            "Sweep": {"strips": [{"points": [[-14, 0], [14, 0]], "solid": true}]},
            "MeshCollider": {"material": "Asphalt"}, "SpecialSegments": {"offsetRange": )" +
                                    segments + R"(}}},
        {"name": "Managers", "active": false, "components": {
            "GameManager": {"config": {}, "references": "settings/references"},
            "LevelManager": {"config": {"levelType": "Run", "fuelLostEveryDist": 0}, "playerRoutixSource": "../Road",
                             "playerSpawn": "../Road"}}}]})");
    // The managers are inactive, so the shared Instance pointers are set by hand, before the car
    // and the templates below are loaded.
    const Ref<Object> managers = track->Find("Managers");
    HUDManager::Instance = managers->Add<HUDManager>();
    IScreenHub::Instance = HUDManager::Instance;
    const auto game = GameManager::Instance = managers->Get<GameManager>();
    global = game->Config();
    const auto level = Managers::LevelManager::Instance = managers->Get<Managers::LevelManager>();
    rules = level->Config();
    road = track->Find("Road")->Get<RoutixSource>();
    player = PlaceCar("cars/player", road, StartDistance);
    level->AdoptPlayer(player);
    player->Spline()->UpdateDataKDTree(true);

    Load("game/input");
    Load("cameras/rig");
    // The rig has to be loaded before this line, which goes through the camera's Instance.
    VehicleCameraFollow::Instance->SetCameraPath(Spawn(R"({"components": {)" + source + "}}")->Get<RoutixSource>());
    sandbox.RunFrames(1);
}

// Variant draws on the same counter, so no two files written under track/ share a name.
Ref<Object> TestTrack::Spawn(const std::string& text) {
    const std::string path = fmt::format("track/{}", ++spawnCount);
    sandbox.WriteContent(path + ".json", text);
    return Load(path);
}

Ref<TestTrack::Vehicle> TestTrack::PlaceCar(const std::string& model, Ref<RoutixSource> path, float distance) {
    const Ref<Vehicle> car = Load(model)->Get<Vehicle>();
    // The path point is lowered by the source's offset to get the car's place, and SnapToGround
    // settles the remaining height. The spline gets its path only after the car has been posed,
    // then is reset and updated on that path.
    const Vec3 place = path->Path().GetPointAtDistance(distance) - Axis::Up * path->PathOffsetY();
    car->Owner().SetPose(place, LookRotation(path->Path().GetDirectionAtDistance(distance)));
    car->ResetAll(false, true);
    car->SnapToGround();
    car->Spline()->SetPath(path);
    car->Spline()->Reset();
    car->Spline()->UpdateDataKDTree(true);
    return car;
}

// Gives the bot a straight path of its own between the two points and puts it at the start of it.
// Its engine is started here, unlike the player's, which the constructor leaves alone.
Ref<TestTrack::Vehicle> TestTrack::AddBot(Vec2 from, Vec2 to, const std::string& model) {
    const Ref<Object> way = Spawn(fmt::format(
        R"({{"components": {{"RoutixSource": {{"stations": [[{}, {}], [{}, {}]]}}}}}})", from.x, from.y, to.x, to.y));
    way->SetParent(&road->Owner());
    const Ref<Vehicle> bot = PlaceCar(model, way->Get<RoutixSource>(), 0);
    bot->StartEngine();
    return bot;
}

// Only writes a template that builds on the model and returns its path, which can be passed on as
// the model of AddBot. `vehicleFields` are bare JSON fields for the Vehicle component.
std::string TestTrack::Variant(const std::string& model, const std::string& vehicleFields) {
    std::string path = fmt::format("track/{}", ++spawnCount);
    sandbox.WriteContent(path + ".json", fmt::format(R"({{"template": "{}", "components": {{"Vehicle": {{{}}}}}}})",
                                                     model, vehicleFields));
    return path;
}

Ref<Object> TestTrack::AddBlock(float distance, float lane, const std::string& tag) {
    const Ref<Object> block = Spawn(R"({"components": {"BoxCollider": {"size": [2.5, 4, 1]}}})");
    block->SetTag(tag);
    block->SetPosition(road->Path().GetPointAtDistance(distance) + Axis::Right * (lane * road->GetDistBetweenLines()));
    return block;
}

// Signed sideways distance from the path, positive to the right of the driving direction. For a
// road along forward at x = 0, a car at x = 2 gives 2 and one at x = -2 gives -2. Height does not
// count, because `right` is perpendicular to up.
float TestTrack::Offset() const {
    Routix::VertexPath& path = road->Path();
    const Vec3 place = player->Owner().Position();
    const float distance = path.GetClosestDistanceAlongPath(place);
    const Vec3 right = Normalize(Cross(Axis::Up, path.GetDirectionAtDistance(distance)));
    return Dot(place - path.GetPointAtDistance(distance), right);
}

// Zero when the car stands upright. It has no sign, so a lean to the left and one to the right
// give the same value.
float TestTrack::Tilt(const Vehicle& car) {
    return Angle(car.Owner().Up(), Axis::Up);
}
