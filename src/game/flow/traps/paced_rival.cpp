#include "game/flow/traps/paced_rival.h"

#include "engine/content/content_node.h"
#include "engine/physics/body.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/path_placement.h"
#include "game/vehicles/path/routix_source.h"
#include "game/vehicles/path/special_segments.h"

using Managers::LevelManager;
using Routix::PathPlacement;

namespace {

constexpr float KilometresPerHour = 3.6f;
/// The run-up, and with it the path that a rival follows, grows with its speed and lead; the packaged levels use
/// 70 km/h and 200 m at most.
constexpr double FastestRival = 500;
constexpr double LongestLead = 5000;
/// The player's speed in km/h where the road names none.
constexpr float UsualSpeed = 100;
/// The metres that a trap begins ahead of the player's start at least.
constexpr float StartClearance = 6;
/// The seconds that a rival loses in gathering speed.
constexpr float PullAwayTime = 0.7f;
constexpr float ShortestRunUp = 15;
/// How far a way goes on after the meeting: along the road, and across it from the middle.
constexpr float RunOut = 130;
constexpr float SideRoadReach = 60;
/// A rival brakes this far before its way ends, where it would have nothing left to steer for.
constexpr float StoppingMargin = 20;
/// The metres behind the player in which the camera would still see a rival vanish or appear.
constexpr float OutOfSight = 20;

// The limits of pacing, as shares of the rival's own speed, and the seconds before the meeting at which it ends.
constexpr float SlowestPace = 0.2f;
constexpr float FastestPace = 1.5f;
constexpr float CommitTime = 0.4f;

/// A rival within these metres before the player's middle, and to either side of it, is being pushed along.
constexpr float NoseLength = 6;
constexpr float NoseHalfWidth = 2;
constexpr float LongestPush = 0.5f;
/// A throw to the right, in the player's frame: metres a second on top of the player's, and radians a second.
const engine::Vec3 ThrowVelocity{7, 5, -2};
const engine::Vec3 ThrowSpin{0, 5, -5};

engine::Vec3 SeenByPlayer(const engine::Component& bot) {
    return LevelManager::Instance->GetPlayer()->Owner().PointToLocal(bot.Owner().Position());
}

/// Whether the player has passed it, or is nowhere near.
bool IsClearOfPlayer(const engine::Component& bot) {
    const engine::Vec3 place = SeenByPlayer(bot);
    return place.z < -OutOfSight || engine::Length(place) > RunOut;
}

float RoadSpeedAt(const PathPlacement& place) {
    const auto segments = place.Along()->Get<SpecialSegments>();
    const CourseSpline::OffsetRange* row = segments ? segments->LastRowAt(place.Distance()) : nullptr;
    return row && row->speedDefault > 0 ? static_cast<float>(row->speedDefault) : UsualSpeed;
}

}  // namespace

void TrapSpan::Describe(engine::Type<TrapSpan>& type) {
    type.Field("lead", &TrapSpan::lead).Attribute(engine::NumberRange{0, LongestLead});
    type.Field("tail", &TrapSpan::tail).Attribute(engine::NumberRange{0, LongestLead});
    type.Field("start", &TrapSpan::start);
    type.Field("end", &TrapSpan::end);
    // After the level controller, and before the trap's elements.
    type.Attribute(engine::HookOrder{-55});
}

void TrapSpan::OnCreate() {
    const PathPlacement& place = *Get<PathPlacement>();
    const int playerStart = place.Along()->Path().GetDistanceKDTree1(LevelManager::Instance->PlayerSpawn()->Position());
    const float room = place.Distance() - static_cast<float>(playerStart) - StartClearance;
    if (room > 0) lead = std::min(lead, room);
    Stand(*start, -lead);
    Stand(*end, tail);
}

void TrapSpan::ExtendTo(float metres) {
    tail = std::max(tail, metres);
    Stand(*end, tail);
}

void TrapSpan::Stand(engine::Object& trigger, float further) const {
    const PathPlacement& place = *Get<PathPlacement>();
    place.Place(trigger, further, -place.Lane());
}

void PacedRival::Describe(engine::Type<PacedRival>& type) {
    type.Base<TrapElement>();
    type.Field("car", &PacedRival::car);
    type.Field("approach", &PacedRival::approach);
    type.Field("speed", &PacedRival::speed).Attribute(engine::NumberRange{0, FastestRival});
    type.Field("swerve", &PacedRival::swerve);
    type.Field("way", &PacedRival::way);
}

void PacedRival::OnCreate() {
    GetTrapFromParent();
    // The manager goes by an element's place to tell whether it still lies ahead.
    SnapToEnterTrigger();

    TrapSpan& span = *parentTrap->Get<TrapSpan>();
    const PathPlacement& meeting = *parentTrap->Get<PathPlacement>();
    const float seconds = span.Lead() / RoadSpeedAt(meeting) * KilometresPerHour;
    const float runUp = std::max((seconds - PullAwayTime) * speed / KilometresPerHour, ShortestRunUp);
    // The relay may park it at its start again.
    if (approach == Approach::Oncoming) span.ExtendTo(runUp + OutOfSight);

    const std::vector<engine::Vec2> stations = Stations(runUp);
    const engine::RoutePoint from = meeting.Along()->SurfaceAt(stations[0].x, stations[0].y);
    const engine::Vec3 headings[] = {-from.forward, from.forward, engine::Cross(from.up, from.forward),
                                     engine::Cross(from.forward, from.up)};
    way->Owner().SetPose(from.position, engine::LookRotation(headings[static_cast<int>(approach)], from.up));
    way->SetStations(stations);

    enemiesList = {{car, &way->Owner(), way, nullptr}};
    TrapElementVehicle::OnCreate();
}

std::vector<engine::Vec2> PacedRival::Stations(float runUp) const {
    const PathPlacement& meeting = *parentTrap->Get<PathPlacement>();
    const float distance = meeting.Distance();
    const float lane = meeting.Lane();
    if (approach == Approach::Left || approach == Approach::Right) {
        const float lanesPerMetre =
            (approach == Approach::Left ? 1.0f : -1.0f) / meeting.Along()->GetDistBetweenLines();
        const float reach = SideRoadReach * std::abs(lanesPerMetre);
        return {{distance, engine::Clamp(lane - runUp * lanesPerMetre, -reach, reach)},
                {distance, SideRoadReach * lanesPerMetre}};
    }
    // Any change of lane is over with a third of the way to go.
    const float direction = approach == Approach::Oncoming ? -1.0f : 1.0f;
    return {{distance - direction * runUp, lane + swerve},
            {distance - direction * runUp / 3, lane},
            {distance + direction * RunOut, lane}};
}

void PacedRival::Activate() {
    const VehicleRef bot = enemiesList.front().currVeh;
    if (bot->IsUsedByTrap()) return;
    TrapElementVehicle::Activate();
    Start(Drive(bot));
    Start(ShakeOff(bot));
}

void PacedRival::OnTrapExit() {
    Start(ExitWhenClear(enemiesList.front().currVeh));
}

engine::Routine PacedRival::ExitWhenClear(VehicleRef bot) {
    while (bot && !IsClearOfPlayer(*bot)) co_await engine::NextFrame();
    TrapElementVehicle::OnTrapExit();
}

engine::Routine PacedRival::ShakeOff(VehicleRef bot) {
    const VehicleRef player = LevelManager::Instance->GetPlayer();
    float pushed = 0;
    while (bot && player) {
        const engine::Vec3 place = SeenByPlayer(*bot);
        const bool isOnNose = place.z > 0 && place.z < NoseLength && std::abs(place.x) < NoseHalfWidth;
        pushed = isOnNose ? pushed + engine::Time::Delta() : 0;
        if (pushed > LongestPush) {
            pushed = 0;
            const float side = engine::Sign(place.x);
            const engine::Vec3 velocity(ThrowVelocity.x * side, ThrowVelocity.y, ThrowVelocity.z);
            bot->GetBody()->SetVelocity(player->WorldVelocity() + player->Owner().DirectionToWorld(velocity));
            bot->GetBody()->SetAngularVelocity(player->Owner().DirectionToWorld(ThrowSpin * side));
        }
        co_await engine::NextFrame();
    }
}

void PacedRival::SetSpeed(float kilometresPerHour) {
    way->Get<SpecialSegments>()->SetSpeedThroughout(engine::RoundToInt(kilometresPerHour));
}

engine::Routine PacedRival::Drive(VehicleRef bot) {
    const VehicleRef player = LevelManager::Instance->GetPlayer();
    const engine::Vec3 meeting = parentTrap->Owner().Position();
    const auto playerGoal = static_cast<float>(player->Spline()->RoutixSource()->Path().GetDistanceKDTree1(meeting));
    const float goal = way->Path().GetClosestDistanceAlongPath(meeting);
    SetSpeed(speed);
    bot->Spline()->UpdateSpline(true);

    while (bot && player) {
        if (bot->Spline()->DistOnPath() > way->Path().Length() - StoppingMargin) {
            // Stopping its engine would make a wall of it.
            SetSpeed(0);
            co_return;
        }
        const float playerSpeed = static_cast<float>(player->GetDestSpeed()) / KilometresPerHour;
        const float secondsLeft = (playerGoal - player->Spline()->DistOnPath()) / std::max(playerSpeed, 1.0f);
        const float wanted =
            (goal - bot->Spline()->DistOnPath()) / std::max(secondsLeft, CommitTime) * KilometresPerHour;
        SetSpeed(secondsLeft > CommitTime ? engine::Clamp(wanted, speed * SlowestPace, speed * FastestPace) : speed);
        co_await engine::NextFrame();
    }
}
