/*
 * Binds each track of a clip to a property of the root or of an object found from it, then on each
 * step moves the time, writes the sampled values and sends the events passed on the way. `Advance`
 * does nothing until `Start` has been given a clip. Events run other code, so `run` is compared
 * after them to see whether playback was stopped or replaced.
 */
#include "engine/animation/clip_playback.h"

#include "engine/animation/animated_property.h"
#include "engine/runtime/log.h"

namespace engine {

ClipPlayback::ClipPlayback() = default;
ClipPlayback::~ClipPlayback() = default;

void ClipPlayback::Start(Object& newRoot, std::shared_ptr<const AnimationClip> newClip) {
    Stop();
    root = &newRoot;
    clip = std::move(newClip);
    tracks.clear();
    if (!clip) return;

    for (const AnimationTrack& track : clip->tracks) Contain(root->Name(), [&] { Bind(track); });
    time = 0;
    duration = clip->Duration();
    playing = true;
    hasAdvanced = false;
}

void ClipPlayback::Stop() {
    ++run;
    playing = false;
}

void ClipPlayback::Bind(const AnimationTrack& track) {
    const Ref<Object> target = track.path.empty() ? root : root->Find(track.path);
    if (!target) throw std::invalid_argument(fmt::format("There is no object '{}' to animate.", track.path));
    std::string_view name = track.property;
    const int channel = AnimatedProperty::SplitChannel(name);

    const auto known = std::ranges::find_if(properties, [&](const auto& each) { return each->Is(*target, name); });
    // Tracks keep plain pointers to properties; these hold while the list grows, because each
    // property is allocated on its own.
    const auto& property =
        known != properties.end() ? *known : properties.emplace_back(std::make_unique<AnimatedProperty>(*target, name));
    tracks.push_back({&track, property.get(), channel});
}

void ClipPlayback::Advance(float seconds) {
    if (!playing) return;
    const unsigned thisRun = run;
    // The first step counts from minus infinity, so an event at time 0 is called too; later steps
    // leave out the time already reached.
    const float before = std::exchange(hasAdvanced, true) ? time : -Infinity;
    const float reached = time + std::max(seconds, 0.0f);
    const bool wraps = clip->loop && duration > 0 && reached >= duration;
    // In a looping clip of 2 seconds, a step of 0.5 from 1.75 reaches 2.25 and lands on 0.25:
    // events after 1.75 are called first, then those up to 0.25.
    time = wraps ? Repeat(reached, duration) : std::min(reached, duration);
    playing = clip->loop || reached < duration;

    Pose();
    if (run == thisRun) CallEvents(before, reached);
    if (run == thisRun && wraps) CallEvents(-Infinity, time);
}

void ClipPlayback::Pose() {
    for (const BoundTrack& bound : tracks) {
        bound.property->Set(bound.channel, bound.track->keys.Evaluate(time), bound.track->relative);
    }
    // Switching an object runs its hooks, which may start a clip and so lengthen the list.
    for (std::size_t index = 0; index < properties.size(); ++index) properties[index]->Write();
}

void ClipPlayback::CallEvents(float after, float upTo) {
    const unsigned thisRun = run;
    // Keeps the events alive when one of them starts another clip and so replaces `clip`.
    const std::shared_ptr<const AnimationClip> thisClip = clip;
    for (const AnimationEvent& event : thisClip->events) {
        if (event.time <= after || event.time > upTo) continue;
        if (!root->Send(event.call)) Log::Error("Nothing on '{}' takes the event '{}'.", root->Path(), event.call);
        if (run != thisRun) return;
    }
}

}  // namespace engine
