#pragma once

namespace QNVehiclePhysics {
class Vehicle;
}

namespace playtest {

enum class Temper { Careful, Reckless, Idle };

/// Looks down the road as a player would, and answers whether to swipe now: -1 left, 1 right, 0 not at all.
int ChooseSwipe(QNVehiclePhysics::Vehicle& car, int lane, Temper temper);

}  // namespace playtest
