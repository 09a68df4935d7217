/*
 * Renders sound into memory and measures the samples: loudness by peak, pitch by upward zero
 * crossings, clicks by the largest step between neighbouring samples. The fixture writes a
 * seamless 440 Hz tone of one second, a noise crash and a bank that names both, and the tests play
 * them through sources or by bank identifier. Listen runs a frame so that changes reach the mixer,
 * then renders from a device that it creates on first use. Tests that render from that device
 * directly must therefore call Listen first. The last two tests measure synthesised clips without
 * playing them.
 */
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sounds.h"
#include "engine/audio/synthesiser.h"
#include "engine/content/content_node.h"
#include "engine/support/engine_test.h"

namespace engine {
namespace {

using Samples = std::vector<float>;

// Takes the larger of the highest and lowest excursion, so a lopsided wave counts by its taller
// side. An empty span gives 0.
float Peak(std::span<const float> samples) {
    float peak = 0;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

/// The frequency of a pure tone.
float Frequency(std::span<const float> samples) {
    // A pure tone rises through zero once per cycle: 220 rises in half a second make 440 Hz. One
    // rise more or less at the ends of half a second shifts the result by 2 Hz, so a tolerance has
    // to be wider than that.
    int rises = 0;
    // With zero counted on the upper side only, a sample of exactly 0 between a negative and a
    // positive one makes one rise, not two.
    for (std::size_t index = 1; index < samples.size(); ++index) rises += samples[index - 1] < 0 && samples[index] >= 0;
    return static_cast<float>(rises * SampleRate) / static_cast<float>(samples.size());
}

/// The amplitude of the part of the signal at that frequency.
float Amplitude(std::span<const float> samples, float frequency) {
    // Correlates the signal with a cosine and a sine of the frequency, so that other content, such
    // as noise, largely cancels out over many cycles.
    double real = 0;
    double imaginary = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        const double phase = 2 * Pi * frequency * static_cast<double>(index) / SampleRate;
        real += samples[index] * std::cos(phase);
        imaginary += samples[index] * std::sin(phase);
    }
    // The hypotenuse makes the phase irrelevant. A sine of amplitude 0.5 over N samples correlates
    // to about N / 4, and 2 / N times that is 0.5 again.
    return static_cast<float>(2 * std::hypot(real, imaginary) / static_cast<double>(samples.size()));
}

/// -1 dBFS, the ceiling that the mix must keep below.
constexpr float MinusOneDecibel = 0.891f;

// A sine of amplitude A moves by at most A * 2 * Pi * frequency / SampleRate from one sample to
// the next. A click, or a wave squared off by clipping, shows up as a larger step.
float LargestStep(std::span<const float> samples) {
    float largest = 0;
    for (std::size_t index = 1; index < samples.size(); ++index) {
        largest = std::max(largest, std::abs(samples[index] - samples[index - 1]));
    }
    return largest;
}

class AudioTest : public EngineTest {
protected:
    struct Stereo {
        Samples left, right;
    };

    AudioTest() {
        WriteContent("tone.json", R"({"length": 1, "seamless": true, "peak": 0.5, "layers": [{"frequency": 440}]})");
        WriteContent("crash.json", R"({"length": 0.3, "peak": 0.95, "punch": 3,
                                       "layers": [{"wave": "Noise", "lowPass": 3000, "decay": 0.15}]})");
        WriteContent("sounds/banks/test.json",
                     R"({"sounds": {"tone": {"clip": "tone", "voices": 2}, "crash": {"clip": "crash", "voices": 4}}})");
    }

    // Each call makes its own object and source, so repeated calls layer tones on each other
    // rather than restart one.
    Ref<AudioSource> PlayTone() {
        const auto source = Object::Create("Tone")->Add<AudioSource>();
        source->clip = Assets::Load<AudioClip>("tone");
        source->loop = true;
        source->Play();
        return source;
    }

    /// What the next half second sounds like, once changes have settled.
    Stereo Listen() {
        if (!device) device = &Mixer::Current().MixToMemory();
        RunFrames(1);
        // This stretch is rendered and dropped, so that gains still gliding to their new values do
        // not reach the measurement.
        device->Render(0.1f);
        const Samples pairs = device->Render(0.5f);
        Stereo heard;
        // The device interleaves its channels: even indices are left, odd ones right.
        for (std::size_t index = 0; index < pairs.size(); ++index) {
            (index % 2 == 0 ? heard.left : heard.right).push_back(pairs[index]);
        }
        return heard;
    }

    const SoundId tone{"test/tone"};
    SoundDevice* device = nullptr;
};

TEST_F(AudioTest, PitchAndVolumesReachTheOutput) {
    const auto source = PlayTone();
    const Samples plain = Listen().left;
    EXPECT_NEAR(Frequency(plain), 440, 3);

    source->pitch = 1.5f;
    source->volume = 0.5f;
    AudioListener::SetVolume(0.5f);
    const Samples changed = Listen().left;
    EXPECT_NEAR(Frequency(changed), 660, 3);
    // The volumes of source and listener multiply: 0.5 * 0.5 is a quarter of the plain peak.
    EXPECT_NEAR(Peak(changed) / Peak(plain), 0.25f, 0.01f);

    AudioListener::SetPaused(true);
    EXPECT_LT(Peak(Listen().left), 1e-4f);
    source->ignoresPause = true;
    EXPECT_GT(Peak(Listen().left), 0.01f);
    // Ignoring the listener's pause does not exempt a source from the engine's own.
    Engine().SetPaused(true);
    EXPECT_LT(Peak(Listen().left), 1e-4f);
}

TEST_F(AudioTest, APlacedSoundRollsOffAndComesFromItsSide) {
    const auto ears = Object::Create("Ears")->Add<AudioListener>();
    const auto source = PlayTone();
    source->minDistance = 10;
    source->maxDistance = 110;
    // The reference for every gain below, taken before the source has a spatial blend or a
    // distance.
    const float unplaced = Peak(Listen().left);

    // Linear falls from 1 at 10 to 0 at 110, so 60 gives (110 - 60) / 100 = 0.5. A blend of 0.9
    // keeps a tenth of the unplaced sound even beyond the maximum. Inverse gives 10 / 40 = 0.25.
    const struct {
        RollOff rollOff;
        float blend, distance, gain;
    } cases[] = {{RollOff::Linear, 1, 5, 1},
                 {RollOff::Linear, 1, 60, 0.5f},
                 {RollOff::Linear, 1, 120, 0},
                 {RollOff::Linear, 0.9f, 120, 0.1f},
                 {RollOff::Inverse, 1, 40, 0.25f}};
    for (const auto& [rollOff, blend, distance, gain] : cases) {
        source->rollOff = rollOff;
        source->spatialBlend = blend;
        source->Owner().SetPosition({0, 0, distance});
        EXPECT_NEAR(Peak(Listen().left) / unplaced, gain, 0.01f) << distance;
    }

    // The source is still 40 ahead along z with full blend, so turning the ears to the left puts
    // it on their right.
    ears->Owner().SetRotation(FromEuler({0, -90, 0}));
    const Stereo heard = Listen();
    EXPECT_GT(Peak(heard.right), 3 * Peak(heard.left));
}

TEST_F(AudioTest, AnApproachingSoundIsHigher) {
    Object::Create("Ears")->Add<AudioListener>();
    const auto source = PlayTone();
    source->dopplerLevel = 1;
    Listen();
    // Half a unit per frame is 30 units a second at 60 frames a second, the speed in the expected
    // value: 440 * 343 / 313 is about 482 Hz.
    for (int frame = 60; frame > 0; --frame) {
        source->Owner().SetPosition({0, 0, static_cast<float>(frame) * 0.5f});
        RunFrames(1);
    }
    // The last half unit is covered in the frame that Listen runs, so the source is still closing
    // in at full speed when it is measured.
    source->Owner().SetPosition({});
    EXPECT_NEAR(Frequency(Listen().left), 440.0f * 343 / (343 - 30), 4);
}

TEST_F(AudioTest, APileOfSoundsDoesNotClipAndAStopDoesNotClick) {
    const auto first = PlayTone();
    const float ownStep = LargestStep(Listen().left);
    // The tone stands near its crest here.
    device->Render(0.25f / 440);
    first->Owner().Destroy();
    RunFrames(2);
    Samples left;
    const Samples pairs = device->Render(0.1f);
    for (std::size_t index = 0; index < pairs.size(); index += 2) left.push_back(pairs[index]);
    // Without some sound left in this recording, the step check below would pass on mere silence.
    EXPECT_GT(Peak(left), 0.1f);
    EXPECT_LT(LargestStep(left), 1.1f * ownStep);
    EXPECT_LT(Peak(Listen().left), 1e-4f);

    // Twelve tones in step, each with a peak of 0.5, would add up to 6, far above full scale.
    for (int count = 0; count < 12; ++count) PlayTone();
    const Samples pile = Listen().left;
    EXPECT_LT(Peak(pile), MinusOneDecibel);
    // The bound is the steepest step of a full-scale sine plus a tenth. A pile cut off flat at the
    // ceiling would keep its steep flanks and exceed it.
    EXPECT_LT(LargestStep(pile), 1.1f * 2 * Pi * 440 / SampleRate) << "The tone is no longer a sine.";
}

TEST_F(AudioTest, ACrashLowersWhatPlaysUnderItOnlyAsMuchAsItsPeaksNeedAndBriefly) {
    const auto engine = PlayTone();
    engine->volume = 0.5f;
    Listen();
    // Renders on from where the last call stopped, without running a frame, so successive calls
    // measure adjoining stretches of time. Gives the overall peak and the engine's share at 440
    // Hz.
    const auto level = [&](float seconds) {
        const Samples pairs = device->Render(seconds);
        Samples left;
        for (std::size_t index = 0; index < pairs.size(); index += 2) left.push_back(pairs[index]);
        return std::pair{Peak(left), Amplitude(left, 440)};
    };
    const float alone = level(0.2f).second;

    for (int count = 0; count < 2; ++count) Sounds::Play(SoundId{"test/crash"});
    RunFrames(1);
    const auto [crashPeak, underCrash] = level(0.1f);
    EXPECT_LT(crashPeak, MinusOneDecibel);
    // Together with the check above, this keeps the crash loud: the mix may come down to the
    // ceiling, but not far below it.
    EXPECT_GT(crashPeak, 0.8f);
    // The peaks of two crashes at full scale take the rest down a little, and the engine stays well audible.
    EXPECT_GT(underCrash, 0.5f * alone);
    EXPECT_LT(underCrash, 0.97f * alone);
    EXPECT_LT(level(0.2f).second, 0.95f * alone) << "The gain comes back gently, not at once.";
    // Skips the recovery. The crash lasts 0.3 seconds, so it is long over when the engine is
    // measured again.
    level(0.8f);
    EXPECT_NEAR(level(0.2f).second / alone, 1, 0.03f);
}

TEST_F(AudioTest, WithoutADeviceSoundsRunTheirCourseInSilence) {
    // Has to be set before the restart, in which the engine looks for a sound device.
    setenv("SDL_AUDIODRIVER", "none", 1);
    options.sound = true;
    Restart();
    EXPECT_TRUE(log.Has("no sound device"));

    const auto source = PlayTone();
    // One and a half rounds of the looping one-second tone leave it half way through the clip.
    RunFor(1.5);
    EXPECT_TRUE(source->IsPlaying());
    source->loop = false;
    // The remaining half second of the clip takes a whole second at half pitch, so the source
    // still plays after 0.9 seconds and has ended after 1.1.
    source->pitch = 0.5f;
    RunFor(0.9);
    EXPECT_TRUE(source->IsPlaying());
    RunFor(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, BanksPlayByIdentifierAndLimitTheirVoices) {
    // An empty identifier plays nothing and yields no instance, an unknown one logs an error that
    // names it, and an unknown one in content already throws while it is read.
    Sounds::Play({});
    EXPECT_FALSE(Sounds::TakeInstance({}));
    Sounds::Play({"test/missing"});
    ExpectError("test/missing");
    EXPECT_THROW(ContentNode::Parse(R"("nowhere/tone")", "id").As<SoundId>(), ContentError);

    auto held = Sounds::TakeInstance(tone);
    held->SetLooping(true);
    held->Play();
    // The bank allows the tone two voices, so five more plays beside the held one still leave two.
    for (int count = 0; count < 5; ++count) Sounds::Play(tone, Vec3(1, 2, 3));
    EXPECT_EQ(Mixer::Current().VoicesOf(*Assets::Load<AudioClip>("tone")).size(), 2u);
    // Outlasts the one-second plays, so only the looping instance can still be heard, and dropping
    // it must leave the tone silent.
    RunFor(3);
    EXPECT_TRUE(held->IsPlaying());
    held.reset();
    EXPECT_FALSE(Sounds::IsPlaying(tone));
}

TEST_F(AudioTest, NotesSoundAtTheirPitchAndTime) {
    // Each step lasts half a second: A4 is held by the dash for two steps, the bar takes no time,
    // the dot is a rest from 1 to 1.5, and C#5 fills the last step.
    auto clip = ContentNode::Parse(R"({"length": 2, "layers": [{"step": 0.5, "notes": ["A4 - | . C#5"]}]})", "clip")
                    .As<AudioClip>();
    const Samples samples = Synthesise(clip);
    const auto part = [&](float from, float to) {
        return std::span(samples).subspan(ToInt(from * SampleRate), ToInt((to - from) * SampleRate));
    };
    EXPECT_NEAR(Frequency(part(0, 1)), 440, 2);
    // Starts a tenth after the note's end, which leaves A4 room to die away.
    EXPECT_EQ(Peak(part(1.1f, 1.5f)), 0);
    EXPECT_NEAR(Frequency(part(1.5f, 1.9f)), 554.4f, 3);

    clip.layers[0].notes = {"H4"};
    EXPECT_THROW(Synthesise(clip), std::invalid_argument);
}

using PackagedSoundsSlow = EngineTest;

TEST_F(PackagedSoundsSlow, NoneClipsOrClicksAtItsEnds) {
    const auto check = [](const std::string& name, const AudioClip& clip) {
        SCOPED_TRACE(name);
        const Samples samples = Synthesise(clip);
        EXPECT_THAT(Peak(samples), testing::AllOf(testing::Gt(0.3f), testing::Lt(0.96f)));
        // A clip that does not loop has to start and end at exactly zero, or its first or last
        // sample would itself be a jump from silence.
        if (!clip.seamless) {
            EXPECT_EQ(samples.front(), 0);
            EXPECT_EQ(samples.back(), 0);
            return;
        }
        // A seamless clip is judged at its seam: the jump from last to first sample may be no
        // larger than the steps found near either end. Both spans need the clip to hold at least
        // this many samples.
        constexpr std::size_t Neighbours = 1000;
        const float usualStep = std::max(LargestStep(std::span(samples).first(Neighbours)),
                                         LargestStep(std::span(samples).last(Neighbours)));
        EXPECT_LE(std::abs(samples.front() - samples.back()), usualStep);
    };

    const std::filesystem::path content = options.contentFolders.back();
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "sounds")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // Assets are loaded by their path below the content folder without extension, so
        // "sounds/banks/x.json" becomes "sounds/banks/x".
        const std::string path = entry.path().lexically_relative(content).replace_extension();
        if (path.starts_with("sounds/banks/")) {
            for (const auto& [name, sound] : Assets::Load<SoundBank>(path)->sounds) check(name, *sound.clip);
        } else {
            check(path, *Assets::Load<AudioClip>(path));
        }
    }
    // Keeps the test from passing because the folder held nothing to check.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace engine
