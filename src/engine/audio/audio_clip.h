#pragma once

#include <string>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/content/assets.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// A slow sine that bends pitch or loudness.
struct Wobble {
    static void Describe(Type<Wobble>& type);

    /// Cycles a second.
    float rate = 0;
    /// The swing, as a fraction of what is bent.
    float depth = 0;
};

/// Strikes a layer many times at random, for debris, crackle and birdsong.
struct SoundScatter {
    static void Describe(Type<SoundScatter>& type);

    int count = 0;
    /// The seconds over which the strikes fall.
    float over = 1;
    /// How far each strike may be detuned either way.
    float octaves = 0;
    /// How much softer the last strike is than the first, from 0 to 1.
    float fade = 0;
};

/// One oscillator with its envelope and filters. It is struck once, once for each of its notes, or scattered. Its
/// curves run from 0 at the start of a strike to 1 at the end.
struct SoundLayer {
    static void Describe(Type<SoundLayer>& type);

    Waveform wave = Waveform::Sine;
    float volume = 1;
    float frequency = 440;
    /// Multiplies the frequency.
    Curve sweep;
    /// Multiples of the frequency that sound together, each softer and shorter than the one before.
    std::vector<float> partials;

    float start = 0;
    /// The seconds that a strike is held. With 0, a note's own length, or else the rest of the sound.
    float length = 0;
    float attack = 0.003f;
    /// The seconds in which a strike falls by 60 dB; 0 holds it.
    float decay = 0;
    float release = 0.02f;
    /// Multiplies the loudness.
    Curve swell;

    Wobble vibrato;
    Wobble tremolo;
    /// Overdrive before the filters; 0 is clean.
    float drive = 0;
    /// Filter frequencies in hertz. An empty curve leaves its filter out.
    Curve lowPass;
    Curve bandPass;
    Curve highPass;
    float resonance = 0.7f;

    /// One word a step: a note ("C4", "F#5", "Bb3"), a chord ("C4+E4"), "x" for the layer's frequency, "-" to hold
    /// and "." to rest. "|" marks a bar for the reader. In a loop the notes repeat until it is full.
    std::vector<std::string> notes;
    /// The seconds that a step takes.
    float step = 0.125f;
    SoundScatter scatter;
};

/// Fading repeats of a whole sound.
struct SoundEcho {
    static void Describe(Type<SoundEcho>& type);

    float delay = 0;
    /// The loudness of each repeat against the one before.
    float level = 0;
};

/// A mono sound, kept as a recipe. Only a mixer that is heard turns it into samples, when it first plays it.
class AudioClip : public Asset {
public:
    static void Describe(Type<AudioClip>& type);

    /// In seconds.
    float length = 1;
    /// Makes the end join the start: whatever rings past the end is heard at the beginning.
    bool seamless = false;
    /// The level to which the loudest sample is scaled.
    float peak = 0.8f;
    /// Squashes the loudest moments, so that the rest sounds louder at the same peak; 0 leaves them.
    float punch = 0;
    std::vector<SoundLayer> layers;
    SoundEcho echo;
};

}  // namespace engine
