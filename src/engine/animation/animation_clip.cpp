#include "engine/animation/animation_clip.h"

#include <algorithm>

namespace engine {

void AnimationTrack::Describe(Type<AnimationTrack>& type) {
    type.Field("path", &AnimationTrack::path);
    type.Field("property", &AnimationTrack::property);
    type.Field("keys", &AnimationTrack::keys);
    type.Field("relative", &AnimationTrack::relative);
}

void AnimationEvent::Describe(Type<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time);
    type.Field("call", &AnimationEvent::call);
}

void AnimationClip::Describe(Type<AnimationClip>& type) {
    type.Field("length", &AnimationClip::length);
    type.Field("loop", &AnimationClip::loop);
    type.Field("tracks", &AnimationClip::tracks);
    type.Field("events", &AnimationClip::events);
}

float AnimationClip::Duration() const {
    float duration = length;
    for (const AnimationTrack& track : tracks) duration = std::max(duration, track.keys.EndTime());
    for (const AnimationEvent& event : events) duration = std::max(duration, event.time);
    return duration;
}

}  // namespace engine
