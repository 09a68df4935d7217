#pragma once

#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/content/assets.h"

namespace engine {

/// Drives one property of one object by a curve over the clip's seconds.
struct AnimationTrack {
    static void Describe(Type<AnimationTrack>& type);

    /// From the playing object; empty for that object itself.
    std::string path;
    /// "position", "rotation" (degrees), "scale", "active", or a component's field such as "CanvasGroup.alpha".
    /// A vector or a colour may be narrowed to one channel: "position.y", "Image.color.a".
    std::string property;
    Curve keys;
    /// Adds to the value that the property had when the object was first animated.
    bool relative = false;
};

/// Calls a described method on the components of the playing object when the clip passes a time.
struct AnimationEvent {
    static void Describe(Type<AnimationEvent>& type);

    float time = 0;
    std::string call;
};

/// Keyframed changes to an object and its descendants.
class AnimationClip : public Asset {
public:
    static void Describe(Type<AnimationClip>& type);

    /// The seconds to its last key or event, or `length` if that is more.
    float Duration() const;

    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

}  // namespace engine
