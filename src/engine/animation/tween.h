#pragma once

#include <functional>

#include "engine/animation/curve.h"
#include "engine/async/routine.h"
#include "engine/math/vector.h"

namespace engine {

class Object;

struct TweenOptions {
    Ease ease = Ease::Out;
    /// Whether it ignores the time scale.
    bool realTime = false;
};

/// Changes over time that code starts in one line. A tween goes on while its owner is inactive and ends with it; its
/// handle stops it or waits for it.
namespace Tween {

/// Calls `apply` each frame with the eased progress, the last time with exactly 1.
RoutineHandle Run(const Tracked& owner, float seconds, std::function<void(float)> apply, TweenOptions options = {});
RoutineHandle Scale(Object& object, Vec3 to, float seconds, TweenOptions options = {});
/// Kicks the scale by `punch` and lets it swing back to rest, with `vibration` swings a second. `elasticity`, from 0
/// to 1, is how far it swings to the other side.
RoutineHandle PunchScale(Object& object, Vec3 punch, float seconds, int vibration, float elasticity);

}  // namespace Tween

}  // namespace engine
