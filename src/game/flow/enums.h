#pragma once

// The enumerations that the whole game shares.

/// How a run or a car ended. `None` is a last lap that did not win.
enum class EndReason {
    None,
    PlayerDestroyedByObstacle,
    PlayerDestroyedByCar,
    FinishLap,
    Win,
    BotDestroyedByCar,
    PlayerDead,
    BotDead,
    BotFirstOnMeta,
    NoFuel,
};

/// Whether the run ended with the player's car destroyed.
constexpr bool IsWreck(EndReason reason) {
    return reason == EndReason::PlayerDestroyedByObstacle || reason == EndReason::PlayerDestroyedByCar ||
           reason == EndReason::PlayerDead;
}

/// The kind of a level. `SmashAllCars` and `None` can never be won; in a `Run` every finish wins.
enum class LevelType { SmashAllCars, AtoB, Tutorial, GetScore, Special, None, Run };

enum class ColorType { Yellow, Red, Green, Blue };

/// The characters. `T` is the player's own.
enum class FaceType {
    RK,
    T,
    Skid,
    L,
    B,
    None,
    SJ,
    Buster,
    Bot1,
    Bot2,
    Bot3,
    Bot4,
    Police1,
    Police2,
    Police3,
    Police4,
    FatherMiguel,
};

/// The kinds of body panel.
enum class PartType { Body, Door, Bumper, Hood, Tailgate, Fender };

/// What the player upgrades between runs.
enum class AttributeType { Fuel, Health, GoldMult };

/// The groups into which a car's parts fall.
enum class AttributeTypeVehicle { None, Engine, Steering, Attack, Brakes, Structure, Fuel };
