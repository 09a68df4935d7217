/*
 * Binds every field of a sound recipe to a name through its `Type`. The descriptions nest as the
 * structs do: a clip holds layers and an echo, and a layer holds its wobbles and its scatter.
 * Nothing is synthesised here, and the only limit declared is the one on a scatter's count.
 */
#include "engine/audio/audio_clip.h"

#include "engine/content/content_node.h"

namespace engine {
namespace {

/// Each grain is synthesised on its own; the packaged sounds scatter a few hundred at most.
constexpr double MostGrains = 10000;

}  // namespace

void Wobble::Describe(Type<Wobble>& type) {
    type.Field("rate", &Wobble::rate);
    type.Field("depth", &Wobble::depth);
}

void SoundScatter::Describe(Type<SoundScatter>& type) {
    type.Field("count", &SoundScatter::count).Attribute(NumberRange{0, MostGrains});
    type.Field("over", &SoundScatter::over);
    type.Field("octaves", &SoundScatter::octaves);
    type.Field("fade", &SoundScatter::fade);
}

// The names are separate from the members, so renaming a member leaves its name here unchanged,
// and a new member needs its own line.
void SoundLayer::Describe(Type<SoundLayer>& type) {
    type.Field("wave", &SoundLayer::wave);
    type.Field("volume", &SoundLayer::volume);
    type.Field("frequency", &SoundLayer::frequency);
    type.Field("sweep", &SoundLayer::sweep);
    type.Field("partials", &SoundLayer::partials);
    type.Field("start", &SoundLayer::start);
    type.Field("length", &SoundLayer::length);
    type.Field("attack", &SoundLayer::attack);
    type.Field("decay", &SoundLayer::decay);
    type.Field("release", &SoundLayer::release);
    type.Field("swell", &SoundLayer::swell);
    type.Field("vibrato", &SoundLayer::vibrato);
    type.Field("tremolo", &SoundLayer::tremolo);
    type.Field("drive", &SoundLayer::drive);
    type.Field("lowPass", &SoundLayer::lowPass);
    type.Field("bandPass", &SoundLayer::bandPass);
    type.Field("highPass", &SoundLayer::highPass);
    type.Field("resonance", &SoundLayer::resonance);
    type.Field("notes", &SoundLayer::notes);
    type.Field("step", &SoundLayer::step);
    type.Field("scatter", &SoundLayer::scatter);
}

void SoundEcho::Describe(Type<SoundEcho>& type) {
    type.Field("delay", &SoundEcho::delay);
    type.Field("level", &SoundEcho::level);
}

void AudioClip::Describe(Type<AudioClip>& type) {
    // Used beyond synthesis: while a voice has no channel, the mixer ends it, or wraps it if it
    // loops, at this length.
    type.Field("length", &AudioClip::length);
    type.Field("seamless", &AudioClip::seamless);
    type.Field("peak", &AudioClip::peak);
    type.Field("punch", &AudioClip::punch);
    type.Field("layers", &AudioClip::layers);
    type.Field("echo", &AudioClip::echo);
}

}  // namespace engine
