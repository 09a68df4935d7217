#include "engine/animation/animation_player.h"

namespace engine {

void AnimationPlayer::Describe(Type<AnimationPlayer>& type) {
    type.Attribute(HookOrder{ClipPlayback::HookOrder});
    type.Field("clip", &AnimationPlayer::clip);
    type.Field("playOnEnable", &AnimationPlayer::playOnEnable);
    type.Field("realTime", &AnimationPlayer::realTime);
    type.Field("speed", &AnimationPlayer::speed);
    type.Method("Play", &AnimationPlayer::Play);
    type.Method("Stop", &AnimationPlayer::Stop);
}

void AnimationPlayer::Play() {
    playback.Start(Owner(), clip);
}

void AnimationPlayer::PlayClip(std::shared_ptr<AnimationClip> newClip) {
    SetClip(std::move(newClip));
    Play();
}

void AnimationPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void AnimationPlayer::OnLateFrame() {
    playback.Advance(speed * (realTime ? Time::RealDelta() : Time::Delta()));
}

}  // namespace engine
