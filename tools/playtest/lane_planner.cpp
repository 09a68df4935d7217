/*
 * Chooses a playtest driver's next change of lane from what lies ahead. ChooseSwipe asks WorthOf
 * what each collider within sight is worth to a driver of that temper, and Outlook enters it in a
 * grid of lanes by slots of time, where the car would meet it. BestMove works back through the
 * grid from the last slot and returns the first step of the best way: -1, 1, or 0 to stay. Nothing
 * is kept between calls, so each one plans afresh.
 */
#include "playtest/lane_planner.h"

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/scenes.h"
#include "game/flow/enums.h"
#include "game/flow/pickups/pick_up.h"
#include "game/flow/progress/attribute_basic.h"
#include "game/flow/traps/triggers.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/hazards/destroyable.h"
#include "game/vehicles/path/routix_source.h"
#include "playtest/observer.h"

namespace playtest {

using engine::Collider;
using engine::Ref;
using engine::Vec3;
using QNVehiclePhysics::Vehicle;

namespace {

// The way ahead is cut into slots of game time. A change of lane takes some, and has the car in both lanes.
constexpr float SlotSeconds = 0.2f;
// With 0.2 s each, the slots look 2.8 s ahead, and a change of lane takes 0.8 s of that.
constexpr int SlotCount = 14;
constexpr int SlotsPerChange = 4;
// A prize has to be worth more than this to draw the car over: 0.5 alone does not, 1 does.
constexpr float CostOfChange = 0.6f;
constexpr float SightMetres = 170;
// In metres per second; a car that has hardly started still plans 33.6 m ahead.
constexpr float SlowestPlannedSpeed = 12;
/// Half the car's width, and a little room.
constexpr float Clearance = 1.35f;

float WorthOf(const Destroyable& prop, bool isCareful) {
    if (prop.WasHit()) return 0;
    if (!isCareful) return 2;
    if (prop.GetDamageValue() > 0) return -8 * prop.GetDamageValue();
    return prop.Effect() == DestroyEffect::AddScore ? 5 : 0.5f;
}

/// What running into a thing is worth to a driver; 0 for what does not matter.
float WorthOf(Collider& collider, Temper temper) {
    const bool isCareful = temper == Temper::Careful;
    const engine::Object& object = collider.Owner();
    // The first kind that matches decides, so the order of these checks matters.
    if (const Ref<PickUp> pickup = object.GetInParents<PickUp>()) {
        if (pickup->IsCollected()) return 0;
        const bool isFuel = pickup->GetType() == ItemType::standalone_Fuel;
        return isCareful ? (isFuel ? 12.0f : 1.0f) : (isFuel ? 2.0f : 0.0f);
    }
    // The same for each temper: a driver who goes for props and bots still keeps out of these.
    if (object.Get<TriggerKill>() || object.Get<TriggerGameOver>()) return -200;
    if (const Ref<Destroyable> prop = object.GetInParents<Destroyable>()) return WorthOf(*prop, isCareful);
    if (collider.IsTrigger()) {
        const Ref<Damageable> hazard = object.Get<Damageable>();
        return !hazard ? 0 : !isCareful ? 5 : hazard->GetDamageValue() > 0 ? -40 : 1;
    }
    if (object.HasTag("Bot")) return isCareful ? -50 : 20;
    if (object.HasTag("Obstacle")) return isCareful ? -60 : 5;
    return 0;
}

class Outlook {
public:
    Outlook(Vehicle& car, Routix::RoutixSource& road)
        : road(road),
          sideLanes(road.PathLines()),
          distance(car.Spline()->DistOnPath()),
          speed(std::max(car.GetCurrSpeed() / 3.6f, SlowestPlannedSpeed)),
          worth(2 * sideLanes + 1) {}

    /// Enters a thing in each slot and lane in which the car would meet it, if both keep their pace.
    void Add(Collider& collider, float value) {
        const Vec3 center = collider.WorldBounds().Center();
        const auto place = static_cast<float>(road.Path().GetDistanceKDTree1(center));
        const Ref<engine::Body> body = collider.AttachedBody();
        const Vec3 velocity = body ? body->Velocity() : Vec3();
        const engine::Quat heading = engine::LookRotation(road.SurfaceAt(place).forward);
        // In the road's own frame at that place, z runs along the road and x across it.
        const Vec3 pace = engine::Inverse(heading) * velocity;

        float gap = place - distance;
        // On a loop of 1,000 m, a thing at 10 m seen from 950 m has a gap of -940, which becomes
        // 60. Things up to SightMetres behind keep a negative gap.
        if (road.Path().IsClosedLoop()) gap = engine::Repeat(gap + SightMetres, road.Path().Length()) - SightMetres;
        // Danger is given a margin on both sides; a prize counts once.
        const float margin = value < 0 ? 4 + engine::Length(collider.WorldBounds().Extents()) / 2 : 0;
        for (int slot = 0; slot < SlotCount; ++slot) {
            const float time = static_cast<float>(slot) * SlotSeconds;
            // The gap at the slot's start and end: at 20 m/s, a resting thing 30 m ahead goes from
            // 2 to -2 in slot 7. The two are sorted because a faster thing ahead makes the gap
            // grow.
            const auto [nearest, furthest] =
                std::minmax({gap - (speed - pace.z) * time, gap - (speed - pace.z) * (time + SlotSeconds)});
            if (nearest > margin || furthest <= -margin) continue;
            const Vec3 drift = heading * Vec3(pace.x * time, 0, 0);
            for (int lane = -sideLanes; lane <= sideLanes; ++lane) {
                Vec3 point = road.SurfaceAt(place, static_cast<float>(lane)).position - drift;
                point.y = center.y;
                if (engine::Distance(collider.ClosestPoint(point), point) < Clearance) At(lane, slot) += value;
            }
        }
    }

    /// The first move of the best way through the slots.
    int BestMove(int lane) {
        // The extra columns stay 0, so that a change begun in slot 13 can look up slot 17.
        std::vector<std::array<float, SlotCount + SlotsPerChange>> best(worth.size());
        int move = 0;
        for (int slot = SlotCount - 1; slot >= 0; --slot) {
            for (int from = -sideLanes; from <= sideLanes; ++from) {
                float& value = best[from + sideLanes][slot] = At(from, slot) + best[from + sideLanes][slot + 1];
                for (const int step : {-1, 1}) {
                    if (std::abs(from + step) > sideLanes) continue;
                    const float changed =
                        WorthOfChange(from, step, slot) + best[from + step + sideLanes][slot + SlotsPerChange];
                    if (changed < value || (changed == value && value == 0)) continue;
                    value = changed;
                    // The other lanes and slots serve only to work out this one's value.
                    if (slot == 0 && from == lane) move = step;
                }
            }
        }
        return move;
    }

private:
    float& At(int lane, int slot) { return worth[lane + sideLanes][slot]; }

    // The car is in both lanes throughout, so danger in either counts in each slot. A prize counts
    // only in the old lane's first slot and the new lane's last.
    float WorthOfChange(int from, int step, int firstSlot) {
        float total = -CostOfChange;
        for (int offset = 0; offset < SlotsPerChange && firstSlot + offset < SlotCount; ++offset) {
            const float left = At(from, firstSlot + offset);
            const float entered = At(from + step, firstSlot + offset);
            total += offset == 0 ? left : std::min(left, 0.0f);
            total += offset == SlotsPerChange - 1 ? entered : std::min(entered, 0.0f);
        }
        return total;
    }

    Routix::RoutixSource& road;
    // Has to be declared before `worth`, which takes its size from it.
    int sideLanes;
    float distance;
    float speed;
    std::vector<std::array<float, SlotCount>> worth;
};

}  // namespace

int ChooseSwipe(Vehicle& car, int lane, Temper temper) {
    if (temper == Temper::Idle || !car.IsDriving() || !car.Spline()->RoutixSource()) return 0;
    Outlook outlook(car, *car.Spline()->RoutixSource());
    for (const Ref<Collider>& collider : engine::Scenes::FindAll<Collider>()) {
        if (!collider->IsActiveAndEnabled() || collider->Owner().IsInside(car.Owner())) continue;
        if (engine::Distance(collider->Owner().Position(), car.Owner().Position()) > SightMetres) continue;
        if (const float value = WorthOf(*collider, temper); value != 0) outlook.Add(*collider, value);
    }
    return outlook.BestMove(lane);
}

}  // namespace playtest
