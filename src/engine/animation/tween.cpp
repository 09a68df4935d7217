/*
 * Runs timed changes as coroutines: `Progress` applies the eased progress once a frame, and
 * `RunWith` puts it into a fiber that belongs to the owner. The scale tweens capture their object
 * by reference, which works because that object is also the owner and the fiber ends with it.
 */
#include "engine/animation/tween.h"

#include "engine/scene/object.h"

namespace engine::Tween {
namespace {

template <class Apply>
Routine Progress(float seconds, Apply apply, TweenOptions options) {
    const auto now = options.realTime ? &Time::RealNow : &Time::Now;
    const double start = now();
    while (now() + Time::Tolerance < start + seconds) {
        apply(CurveOf(options.ease).Evaluate(static_cast<float>(now() - start) / seconds));
        co_await NextFrame();
    }
    // Passes 1 itself, so the end is exact whatever the ease or the last frame's time.
    apply(1);
}

/// Takes `apply` as it is, where a `std::function` would need new memory for all but the smallest.
template <class Apply>
RoutineHandle RunWith(const Tracked& owner, float seconds, Apply apply, TweenOptions options) {
    const std::shared_ptr<Fiber> fiber = Progress(seconds, std::move(apply), options).IntoFiber(owner);
    // Runs up to the first wait now, so the first value is applied before the caller gets the
    // handle.
    fiber->Run();
    return RoutineHandle(fiber);
}

}  // namespace

RoutineHandle Run(const Tracked& owner, float seconds, std::function<void(float)> apply, TweenOptions options) {
    return RunWith(owner, seconds, std::move(apply), options);
}

RoutineHandle Scale(Object& object, Vec3 to, float seconds, TweenOptions options) {
    const Vec3 from = object.LocalScale();
    const auto apply = [&object, from, to](float t) { object.SetLocalScale(glm::mix(from, to, t)); };
    return RunWith(object, seconds, apply, options);
}

RoutineHandle PunchScale(Object& object, Vec3 punch, float seconds, int vibration, float elasticity) {
    const Vec3 rest = object.LocalScale();
    // Counts half waves of the sine: a vibration of 10 over 0.5 seconds gives 5, alternately
    // towards `punch` and away from it. At least one is kept, so that short tweens still move.
    const float swings = std::max(1.0f, static_cast<float>(vibration) * seconds);
    const auto apply = [=, &object](float t) {
        // The factor `1 - t` fades the swing out and brings the scale back to `rest` at the end.
        const float swing = std::sin(Pi * swings * t) * (1 - t);
        object.SetLocalScale(rest + punch * (swing < 0 ? swing * Clamp01(elasticity) : swing));
    };
    return RunWith(object, seconds, apply, {.ease = Ease::Linear});
}

}  // namespace engine::Tween
