#pragma once

#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class AnimatedProperty;

/// Plays clips, one at a time, on one object. The animation player and the animator are both built on it.
class ClipPlayback {
public:
    /// Animations pose their objects ahead of the other late hooks, such as those of cameras.
    static constexpr int HookOrder = -100;

    ClipPlayback();
    ~ClipPlayback();

    /// Goes to the clip's beginning without showing it yet. A track that fits nothing is logged and left out.
    void Start(Object& newRoot, std::shared_ptr<const AnimationClip> newClip);
    /// Leaves the object as it looks.
    void Stop();
    bool IsPlaying() const { return playing; }
    /// Moves on, poses the object and calls the events on the way, which may stop this or start another clip.
    void Advance(float seconds);
    /// Poses the object for the present time.
    void Pose();

private:
    struct BoundTrack {
        const AnimationTrack* track;
        AnimatedProperty* property;
        int channel;
    };

    void Bind(const AnimationTrack& track);
    void CallEvents(float after, float upTo);

    Object* root = nullptr;
    std::shared_ptr<const AnimationClip> clip;
    /// Kept from clip to clip, so that relative tracks share one rest value.
    std::vector<std::unique_ptr<AnimatedProperty>> properties;
    std::vector<BoundTrack> tracks;
    float time = 0;
    float duration = 0;
    /// Goes up with each start and stop, so that one from inside an event is noticed.
    unsigned run = 0;
    bool playing = false;
    bool hasAdvanced = false;
};

}  // namespace engine
