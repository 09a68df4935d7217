#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include <fmt/core.h>

#include "engine/animation/animated_property.h"
#include "engine/content/content_node.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

bool IsFinite(const Curve& curve) {
    return std::ranges::all_of(curve.Keys(), [](const CurveKey& key) {
        return std::isfinite(key.time) && std::isfinite(key.value) && std::isfinite(key.inSlope) &&
               std::isfinite(key.outSlope);
    });
}

/// The first number written in the node that a float cannot hold, if any.
const ContentNode* UnfitNumberIn(const ContentNode& node) {
    if (node.IsNumber()) return std::isfinite(static_cast<float>(node.Number())) ? nullptr : &node;
    if (!node.IsList() && !node.IsRecord()) return nullptr;
    for (const ContentNode& child : node.IsList() ? node.Items() : node.Members()) {
        if (const ContentNode* found = UnfitNumberIn(child)) return found;
    }
    return nullptr;
}

/// A track whose keys reach beyond the floats would write a pose that the object refuses, in every frame: it is told
/// once, where the number was written, and the clip plays without it.
void LeaveOutUnfitTracks(AnimationClip& clip, const ContentNode& node) {
    const ContentNode* written = node.IsRecord() ? node.Find("tracks") : nullptr;
    for (std::size_t index = clip.tracks.size(); index-- > 0;) {
        if (IsFinite(clip.tracks[index].keys)) continue;
        const bool isWrittenHere = written && written->IsList() && index < written->Items().size();
        const ContentNode* keys = isWrittenHere ? written->Items()[index].Find("keys") : nullptr;
        const ContentNode* unfit = keys ? UnfitNumberIn(*keys) : nullptr;
        const ContentNode& place = unfit ? *unfit : keys ? *keys : node;
        Log::Warning("{}: the keys of \"{}\" reach beyond what a float holds, so the track is left out", place.Place(),
                     clip.tracks[index].property);
        clip.tracks.erase(clip.tracks.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

}  // namespace

void AnimationTrack::Describe(Type<AnimationTrack>& type) {
    type.Field("path", &AnimationTrack::path);
    type.Field("property", &AnimationTrack::property);
    type.Field("keys", &AnimationTrack::keys);
    type.Field("relative", &AnimationTrack::relative);
    type.ReadsContentWith([](AnimationTrack& track, const ContentNode& node) {
        node.ReadFields(ValueOf(track));
        std::string_view property = track.property;
        AnimatedProperty::SplitChannel(property);
        try {
            AnimatedProperty::CheckName(property);
        } catch (const std::exception& error) {
            const ContentNode* written = node.IsRecord() ? node.Find("property") : nullptr;
            (written ? *written : node)
                .Fail(fmt::format("\"property\" cannot be \"{}\": {}", track.property, error.what()));
        }
    });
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
    type.ReadsContentWith([](AnimationClip& clip, const ContentNode& node) {
        node.ReadFields(ValueOf(clip));
        LeaveOutUnfitTracks(clip, node);
    });
}

float AnimationClip::Duration() const {
    float duration = length;
    for (const AnimationTrack& track : tracks) duration = std::max(duration, track.keys.EndTime());
    for (const AnimationEvent& event : events) duration = std::max(duration, event.time);
    return duration;
}

}  // namespace engine
