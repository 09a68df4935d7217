/*
 * Registers the curve, clip, player and animator types in one call, each under a written-out name
 * that starts with "Engine.", with `CurveKey` ahead of the `Curve` that is made of such keys.
 */
#include "engine/animation/types.h"

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeModule types("Engine");
    types.Add<CurveKey>("Engine.CurveKey");
    types.Add<Curve>("Engine.Curve");
    types.Add<AnimationTrack>("Engine.AnimationTrack");
    types.Add<AnimationEvent>("Engine.AnimationEvent");
    types.Add<AnimationClip>("Engine.AnimationClip");
    types.Add<AnimationPlayer>("Engine.AnimationPlayer");
    types.Add<AnimatorState>("Engine.AnimatorState");
    types.Add<AnimatorGraph>("Engine.AnimatorGraph");
    types.Add<Animator>("Engine.Animator");
}

}  // namespace engine
