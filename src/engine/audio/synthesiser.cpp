/*
 * Builds a clip's samples by adding up its layers, then applies echo, an ending and a final level.
 * Each layer becomes one or more strikes, from its notes, its scatter or its whole length, and
 * each strike is split into partials that run through oscillator, drive, filters and fades.
 * Everything lands in one shared buffer, where a seamless clip wraps what reaches past the end
 * round to its beginning. Random numbers come from one stream, so the order in which layers and
 * strikes are handled is part of the result.
 */
#include "engine/audio/synthesiser.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>
#include <stdexcept>

#include "engine/math/random.h"

namespace engine {
namespace {

constexpr float Turn = 2 * Pi;
/// Curves and wobbles are slow, so they are looked up once for this many samples.
constexpr int BlockSize = 16;
/// The natural logarithm of a fall by 60 dB.
constexpr float DecayExponent = -6.9078f;
constexpr float HighestFrequency = 0.45f * SampleRate;
constexpr float SeamSeconds = 0.1f;
constexpr float EndFadeSeconds = 0.02f;
constexpr float LongestSound = 300;
constexpr int EchoRepeats = 4;

int ToSamples(float seconds) {
    // The cap also keeps the count within an int: 300 s are 13,230,000 samples. Negative times
    // become 0.
    return RoundToInt(Clamp(seconds, 0, LongestSound) * SampleRate);
}

/// A two-pole state-variable filter, which stays stable while its frequency sweeps.
class Filter {
public:
    struct Outputs {
        float low, band, high;
    };

    // Sets the coefficients and leaves the state alone, so it can be called in mid-sound without a
    // click. The frequency limit keeps the tangent's argument below a quarter turn, where it would
    // run off to infinity.
    void Tune(float frequency, float resonance) {
        gain = std::tan(Pi * std::clamp(frequency, 10.0f, HighestFrequency) / SampleRate);
        damping = 1 / std::max(resonance, 0.1f);
        scale = 1 / (1 + gain * (gain + damping));
    }

    Outputs Run(float input) {
        // Both outputs must be worked out from the old states before these move on. The three
        // results add up to the input, and the band is scaled by the damping so that resonance
        // narrows it without making its centre louder.
        const float band = scale * (bandState + gain * (input - lowState));
        const float low = lowState + gain * band;
        bandState = 2 * band - bandState;
        lowState = 2 * low - lowState;
        return {low, damping * band, input - damping * band - low};
    }

private:
    float gain = 0, damping = 1, scale = 1;
    float bandState = 0, lowState = 0;
};

/// Rounds off a wave's jump at phase 0, which would otherwise alias into a whine.
float EdgeCorrection(float phase, float phaseStep) {
    if (phase < phaseStep) return -(1 - phase / phaseStep) * (1 - phase / phaseStep);
    if (phase > 1 - phaseStep) return (1 + (phase - 1) / phaseStep) * (1 + (phase - 1) / phaseStep);
    return 0;
}

float Oscillate(Waveform wave, float phase, float phaseStep, RandomStream& random) {
    switch (wave) {
        case Waveform::Sine: return std::sin(Turn * phase);
        case Waveform::Triangle: return 1 - 4 * std::abs(phase - 0.5f);
        // The saw falls at phase 0, so the correction is subtracted. The square rises there and
        // falls at 0.5, so it adds one and subtracts another that is shifted by half a cycle. The
        // triangle has no jump and needs none.
        case Waveform::Saw: return 2 * phase - 1 - EdgeCorrection(phase, phaseStep);
        case Waveform::Square:
            return (phase < 0.5f ? 1.0f : -1.0f) + EdgeCorrection(phase, phaseStep) -
                   EdgeCorrection(phase < 0.5f ? phase + 0.5f : phase - 0.5f, phaseStep);
        case Waveform::Noise: return random.Range(-1.0f, 1.0f);
    }
    return 0;
}

float NoteFrequency(const std::string& note) {
    // A letter's index is its semitone above C, with spaces for the black keys: E is 4, F is 5, A
    // is 9.
    constexpr std::string_view Scale = "C D EF G A B";
    constexpr int ConcertA = 4 * 12 + 9;
    const std::size_t letter = note.empty() ? Scale.npos : Scale.find(note.front());
    const bool isSharp = note.size() == 3 && note[1] == '#';
    const bool isFlat = note.size() == 3 && note[1] == 'b';
    if (letter == Scale.npos || (note.size() != 2 && !isSharp && !isFlat) || note.back() < '0' || note.back() > '9') {
        throw std::invalid_argument("'" + note + "' is not a note.");
    }
    // "A4" is 4 * 12 + 9 = 57, thus 440 Hz. "Bb3" is 36 + 11 - 1 = 46, eleven semitones lower,
    // about 233 Hz.
    const int semitone = (note.back() - '0') * 12 + static_cast<int>(letter) + isSharp - isFlat;
    return 440 * std::exp2(static_cast<float>(semitone - ConcertA) / 12);
}

/// One sounding of a layer.
struct Strike {
    float start = 0;
    float length = 0;
    float frequency = 0;
    float volume = 1;
    /// Shifts the frequency and the filters alike, so that noise can be detuned too.
    float detune = 1;
};

std::vector<Strike> SequenceNotes(const SoundLayer& layer, const AudioClip& clip) {
    std::vector<std::string> words;
    for (const std::string& line : layer.notes) {
        std::istringstream stream(line);
        for (std::string word; stream >> word;) {
            if (word != "|") words.push_back(word);
        }
    }
    if (words.empty() || layer.step <= 0) return {};

    // A loop repeats or cuts the words to fill its length: 8 s at a step of 0.5 are 16 steps, so
    // four words play four times. Other clips play them once.
    const std::size_t steps = clip.seamless ? std::lround(clip.length / layer.step) : words.size();
    std::vector<Strike> strikes;
    for (std::size_t step = 0; step < steps; ++step) {
        const std::string& word = words[step % words.size()];
        if (word == "." || word == "-") continue;
        // Each "-" that follows lengthens the note by a step: "C4 - -" at a step of 0.25 lasts
        // 0.75 s, unless the layer sets a length. A "-" after a rest stays silent.
        std::size_t held = 1;
        while (step + held < steps && words[(step + held) % words.size()] == "-") ++held;
        std::istringstream chord(word);
        // "C4+E4" gives two strikes with one start. "x" strikes at the layer's own frequency,
        // which suits noise.
        for (std::string note; std::getline(chord, note, '+');) {
            strikes.push_back({.start = layer.start + step * layer.step,
                               .length = layer.length > 0 ? layer.length : held * layer.step,
                               .frequency = note == "x" ? layer.frequency : NoteFrequency(note)});
        }
    }
    return strikes;
}

std::vector<Strike> ScatterStrikes(const Strike& model, const SoundScatter& scatter, RandomStream& random) {
    std::vector<Strike> strikes;
    for (int index = 0; index < scatter.count; ++index) {
        // One draw sets both the time and the fade, so later strikes are quieter. With a fade of
        // 1, a strike halfway through has half the volume, times a random 0.4 to 1.
        const float place = random.Value();
        Strike& strike = strikes.emplace_back(model);
        strike.start += place * scatter.over;
        strike.volume = (1 - scatter.fade * place) * (0.7f + 0.3f * random.Range(-1.0f, 1.0f));
        strike.detune = std::exp2(scatter.octaves * random.Range(-1.0f, 1.0f));
    }
    return strikes;
}

/// Adds the layers of one clip up.
class Synthesiser {
public:
    // At least one sample is kept, since the wrap and the mean divide by the count.
    explicit Synthesiser(const AudioClip& clip) : clip(clip), samples(std::max(1, ToSamples(clip.length))) {}

    std::vector<float> Run() {
        for (const SoundLayer& layer : clip.layers) AddLayer(layer);
        // The echo comes before the ending, so that its tail is faded or centred too, and the
        // level comes last, so that the peak holds for the finished sound. The samples are moved
        // out, so an object runs once.
        AddEcho();
        clip.seamless ? RemoveOffset() : FadeEnd();
        Normalise();
        return std::move(samples);
    }

private:
    void AddLayer(const SoundLayer& layer) {
        const float length = layer.length > 0 ? layer.length : clip.length - layer.start;
        const Strike whole{.start = layer.start, .length = length, .frequency = layer.frequency};
        // Notes win over scatter, and both over a drone. A layer of a loop with a length or a
        // decay of its own is struck once instead.
        if (!layer.notes.empty()) {
            for (const Strike& strike : SequenceNotes(layer, clip)) AddStrike(layer, strike);
        } else if (layer.scatter.count > 0) {
            for (const Strike& strike : ScatterStrikes(whole, layer.scatter, random)) AddStrike(layer, strike);
        } else if (clip.seamless && layer.length <= 0 && layer.decay <= 0) {
            AddDrone(layer);
        } else {
            AddStrike(layer, whole);
        }
    }

    /// A layer that lasts the whole loop fades into its own beginning, with a whole number of cycles in between.
    void AddDrone(SoundLayer layer) {
        // Rounds to whole cycles per loop, so that the wave meets itself at the seam: 440.2 Hz
        // over 2 s becomes 880 cycles, or 440 Hz.
        const auto fit = [this](float frequency) { return std::round(frequency * clip.length) / clip.length; };
        // The release runs on past the loop's end and wraps onto the attack. Being equally long,
        // the two fades add up to full level.
        layer.attack = layer.release = std::min(SeamSeconds, clip.length / 2);
        layer.vibrato.rate = fit(layer.vibrato.rate);
        layer.tremolo.rate = fit(layer.tremolo.rate);
        layer.frequency = std::max(fit(layer.frequency), 1 / clip.length);
        // Partials are multiples of the base, so each is fitted as a frequency and then turned
        // back into a multiple.
        for (float& partial : layer.partials) partial = fit(partial * layer.frequency) / layer.frequency;
        AddStrike(layer, {.length = clip.length, .frequency = layer.frequency});
    }

    void AddStrike(const SoundLayer& layer, const Strike& strike) {
        if (layer.partials.empty()) return AddPartial(layer, strike, layer.decay);
        for (std::size_t index = 0; index < layer.partials.size(); ++index) {
            // Higher partials are softer and die sooner: the fourth has a quarter of the volume
            // and half the decay time.
            const float rank = static_cast<float>(index + 1);
            Strike partial = strike;
            partial.frequency *= layer.partials[index];
            partial.volume /= rank;
            AddPartial(layer, partial, layer.decay / std::sqrt(rank));
        }
    }

    void AddPartial(const SoundLayer& layer, const Strike& strike, float decay) {
        // A decaying strike ends once it has fallen by 60 dB, even if it was to be held longer.
        // The minimum of a millisecond keeps `progress` from dividing by zero.
        const float length = std::max(decay > 0 ? std::min(strike.length, decay) : strike.length, 1e-3f);
        const int first = ToSamples(strike.start);
        const int count = ToSamples(length + layer.release);
        const int attack = std::max(1, ToSamples(layer.attack));
        const int release = std::max(1, ToSamples(layer.release));
        // Multiplied in once per sample, this brings the level to a thousandth after `decay`
        // seconds.
        const float decayFactor = decay > 0 ? std::exp(DecayExponent / (decay * SampleRate)) : 1;

        Filter low, band, high;
        double phase = 0;
        float phaseStep = 0, loudness = 0, decayed = strike.volume * layer.volume;
        for (int index = 0; index < count; ++index, decayed *= decayFactor) {
            // The first sample starts a block, so step, loudness and filters are set before they
            // are used.
            if (index % BlockSize == 0) {
                const float time = static_cast<float>(index) / SampleRate;
                // Reaches 1 at the end of the length and goes beyond it during the release.
                const float progress = time / length;
                const auto swing = [time](Wobble wobble) { return wobble.depth * std::sin(Turn * wobble.rate * time); };
                const auto factor = [progress](const Curve& curve) {
                    return curve.IsEmpty() ? 1 : curve.Evaluate(progress);
                };
                const auto tune = [&](Filter& filter, const Curve& curve) {
                    if (!curve.IsEmpty()) filter.Tune(curve.Evaluate(progress) * strike.detune, layer.resonance);
                };
                const float frequency = strike.frequency * strike.detune * factor(layer.sweep);
                // The upper limit also keeps the step below 1, so taking 1 off the phase once is
                // enough to wrap it.
                phaseStep = std::clamp(frequency * (1 + swing(layer.vibrato)), 0.0f, HighestFrequency) / SampleRate;
                loudness = factor(layer.swell) * (1 + swing(layer.tremolo));
                tune(low, layer.lowPass);
                tune(band, layer.bandPass);
                tune(high, layer.highPass);
            }

            float value = Oscillate(layer.wave, static_cast<float>(phase), phaseStep, random);
            phase += phaseStep;
            if (phase >= 1) phase -= 1;
            // Driven before the filters, so that they also shape the overtones this adds.
            if (layer.drive > 0) value = std::tanh(value * (1 + layer.drive));
            if (!layer.lowPass.IsEmpty()) value = low.Run(value).low;
            if (!layer.bandPass.IsEmpty()) value = band.Run(value).band;
            if (!layer.highPass.IsEmpty()) value = high.Run(value).high;

            float fade =
                std::min({1.0f, static_cast<float>(index) / attack, static_cast<float>(count - index) / release});
            // Overlapping noises add up by power, where tones add up by level.
            if (layer.wave == Waveform::Noise) fade = std::sqrt(fade);
            Add(first + index, value * fade * loudness * decayed);
        }
    }

    void Add(std::size_t index, float value) {
        if (index < samples.size()) {
            samples[index] += value;
        } else if (clip.seamless) {
            // Tails, releases and echoes of a loop come round to its beginning; in other clips
            // they are cut off at the end.
            samples[index % samples.size()] += value;
        }
    }

    void AddEcho() {
        if (clip.echo.level <= 0) return;
        // Echoes are taken from a copy, or each would pick up those already added. A level of 0.5
        // gives repeats at 0.5, 0.25, 0.125 and 0.0625.
        const std::vector<float> dry = samples;
        float level = 1;
        for (int repeat = 1; repeat <= EchoRepeats; ++repeat) {
            level *= clip.echo.level;
            const std::size_t delay = ToSamples(clip.echo.delay * repeat);
            for (std::size_t index = 0; index < dry.size(); ++index) Add(index + delay, dry[index] * level);
        }
    }

    /// A loop that sits off centre would thump when it starts and stops.
    void RemoveOffset() {
        // Summed in double, since a float would lose small samples against a long sum.
        const auto mean = static_cast<float>(std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size());
        for (float& sample : samples) sample -= mean;
    }

    void FadeEnd() {
        // At most a quarter of a very short clip is faded. Below four samples the count is 0 and
        // the division is never reached.
        const std::size_t count = std::min<std::size_t>(ToSamples(EndFadeSeconds), samples.size() / 4);
        for (std::size_t index = 0; index < count; ++index) {
            samples[samples.size() - 1 - index] *= static_cast<float>(index) / count;
        }
    }

    void Normalise() {
        float loudest = 0;
        for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
        // Silence has no level to scale by.
        if (loudest == 0) return;
        for (float& sample : samples) {
            const float level = sample / loudest;
            // Punch lifts the quiet parts and leaves the loudest at the peak: with a punch of 2, a
            // level of 0.5 becomes about 0.79 and 1 stays 1.
            sample =
                Clamp01(clip.peak) * (clip.punch > 0 ? std::tanh(level * clip.punch) / std::tanh(clip.punch) : level);
        }
    }

    const AudioClip& clip;
    std::vector<float> samples;
    // Starts from the same seed for each clip. A layer that draws from it shifts the noise of
    // those after it.
    RandomStream random{1};
};

}  // namespace

std::vector<float> Synthesise(const AudioClip& clip) {
    return Synthesiser(clip).Run();
}

}  // namespace engine
