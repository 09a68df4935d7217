#pragma once

#include "engine/animation/clip_playback.h"
#include "engine/scene/component.h"

namespace engine {

/// Plays one clip at a time on its object. It stops when disabled; started while disabled, it waits to be enabled.
class AnimationPlayer : public Component {
public:
    static void Describe(Type<AnimationPlayer>& type);

    const std::shared_ptr<AnimationClip>& Clip() const { return clip; }
    /// Takes effect with the next `Play`.
    void SetClip(std::shared_ptr<AnimationClip> newClip) { clip = std::move(newClip); }

    /// Plays the clip from its beginning.
    void Play();
    void PlayClip(std::shared_ptr<AnimationClip> newClip);
    /// Leaves the object as it looks.
    void Stop() { playback.Stop(); }
    bool IsPlaying() const { return playback.IsPlaying() && IsActiveAndEnabled(); }

    bool playOnEnable = false;
    /// Whether it ignores the time scale, as screens should.
    bool realTime = false;
    float speed = 1;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnLateFrame() override;

    std::shared_ptr<AnimationClip> clip;
    ClipPlayback playback;
};

}  // namespace engine
