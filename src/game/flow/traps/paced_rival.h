#pragma once

#include "game/flow/traps/trap_element_vehicle.h"

class SpecialSegments;

/// Stands a trap's two triggers on the road, before and behind the `PathPlacement` on its object.
class TrapSpan : public engine::Component {
public:
    static void Describe(engine::Type<TrapSpan>& type);

    /// Metres before its place. It is cut short where the trap would begin behind the player's start.
    float Lead() const { return lead; }
    /// Moves the end to this many metres behind its place, unless it is further away already.
    void ExtendTo(float metres);

private:
    void OnCreate() override;
    void Stand(engine::Object& trigger, float further) const;

    float lead = 60;
    float tail = 40;
    engine::Ref<engine::Object> start;
    engine::Ref<engine::Object> end;
};

/// How a rival comes to meet the player: head-on, by being caught up with, or across the road from one side.
enum class Approach { Oncoming, Slower, Left, Right };

/// One rival that reaches the place of its trap together with the player. It lays out its own way there, and then
/// adjusts its speed to the player's progress, which crashes on the way may have held up.
class PacedRival : public TrapElementVehicle {
public:
    static void Describe(engine::Type<PacedRival>& type);

    /// A rival that is still before the player's nose is kept until it is clear, or it would vanish or freeze there.
    void OnTrapExit() override;

private:
    void OnCreate() override;
    void Activate() override;

    /// The distances and lanes of its way, which reaches the meeting after `runUp` metres.
    std::vector<engine::Vec2> Stations(float runUp) const;
    void SetSpeed(float kilometresPerHour);
    engine::Routine Drive(VehicleRef bot);
    /// Throws it to the side whenever the player has pushed it along for a while.
    static engine::Routine ShakeOff(VehicleRef bot);
    engine::Routine ExitWhenClear(VehicleRef bot);

    VehicleRef car;
    Approach approach = Approach::Oncoming;
    /// In km/h.
    float speed = 70;
    /// It starts this many lanes to the right of the meeting, and changes lane on its way.
    float swerve = 0;
    /// An object with a path and a segment table, which it fills. The rival waits there.
    engine::Ref<Routix::RoutixSource> way;
};
