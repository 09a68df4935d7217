#include "engine/audio/sound_device.h"

#include <cmath>
#include <future>
#include <span>
#include <unordered_map>

#include <SDL.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/synthesiser.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

/// Long enough for the device to have mixed a block with the gain going to zero.
constexpr float FadeOutSeconds = 0.1f;
/// Frames that the speakers take at a time: 23 ms.
constexpr Uint16 SpeakerBlock = 1024;

/// Keeps the mix a little below full scale, so that a pile-up of crashes never clips. It looks ahead 5 ms, so that the
/// gain is down before the first peak of a crash and no peak is flattened, and lets the gain back up over a third of a
/// second, so that the engine under the crash swells back rather than pumping.
class Limiter {
public:
    /// -1.5 dBFS.
    static constexpr float Ceiling = 0.84f;

    Limiter()
        : lookAhead(SampleRate / 200),
          release(1 - std::exp(-1 / (0.3f * static_cast<float>(SampleRate)))),
          delayed(2 * static_cast<std::size_t>(lookAhead)),
          gains(static_cast<std::size_t>(lookAhead), 1.0f),
          needs(static_cast<std::size_t>(lookAhead) + 2) {}

    /// Pairs of left and right samples, in place. What comes out is what went in `lookAhead` frames before.
    void Process(std::span<float> pairs) {
        for (std::size_t index = 0; index + 1 < pairs.size(); index += 2) {
            const float peak = std::max(std::abs(pairs[index]), std::abs(pairs[index + 1]));
            const float need = peak > Ceiling ? Ceiling / peak : 1.0f;
            Push(need);
            envelope = std::min(Least(), envelope + (1 - envelope) * release);
            // The average of the last `lookAhead` envelopes is at most the need of the frame that leaves now, since
            // each of them held that frame in its window.
            float& oldest = gains[frame % gains.size()];
            sum += envelope - oldest;
            oldest = envelope;
            const float gain = std::min(1.0f, static_cast<float>(sum / static_cast<double>(gains.size())));

            float* slot = &delayed[2 * (frame % static_cast<std::uint64_t>(lookAhead))];
            const float left = slot[0] * gain;
            const float right = slot[1] * gain;
            slot[0] = pairs[index];
            slot[1] = pairs[index + 1];
            pairs[index] = left;
            pairs[index + 1] = right;
            ++frame;
        }
        // The running sum drifts a little with each addition.
        sum = 0;
        for (const float gain : gains) sum += gain;
    }

private:
    struct Need {
        std::uint64_t frame;
        float value;
    };

    /// Keeps the window of the last `lookAhead` + 1 needs as a queue that rises from its front.
    void Push(float need) {
        while (count > 0 && Back().value >= need) --count;
        needs[(head + count) % needs.size()] = {frame, need};
        ++count;
        while (Front().frame + static_cast<std::uint64_t>(lookAhead) < frame) {
            head = (head + 1) % needs.size();
            --count;
        }
    }
    float Least() const { return Front().value; }
    const Need& Front() const { return needs[head]; }
    const Need& Back() const { return needs[(head + count - 1) % needs.size()]; }

    int lookAhead;
    float release;
    std::vector<float> delayed;
    std::vector<float> gains;
    std::vector<Need> needs;
    std::size_t head = 0;
    std::size_t count = 0;
    double sum = static_cast<double>(gains.size());
    float envelope = 1;
    std::uint64_t frame = 0;
};

struct Recording {
    std::future<std::vector<float>> samples;
    ALuint buffer = 0;
};

struct FadingChannel {
    ALuint source;
    float secondsLeft;
};

ALint StateOf(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

struct SoundDevice::State {
    /// A device that mixes when it is asked to, in floats that may pass full scale until the limiter has had them.
    /// Null when there is none, or when it takes no context.
    static std::unique_ptr<State> Open() {
        ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
        if (!device) return nullptr;
        auto state = std::make_unique<State>();
        state->device = device;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,           ALC_FREQUENCY,   SampleRate,
                                     ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,       0};
        state->context = alcCreateContext(device, attributes);
        if (!state->context || !alcMakeContextCurrent(state->context)) return nullptr;
        // The mixer works out the roll-off itself, since it blends placed sound with unplaced.
        alDistanceModel(AL_NONE);
        return state;
    }

    /// Runs on the speakers' own thread.
    static void FillSpeakers(void* state, Uint8* bytes, int length) {
        const std::span<float> pairs(reinterpret_cast<float*>(bytes), static_cast<std::size_t>(length) / sizeof(float));
        static_cast<State*>(state)->Mix(pairs);
    }

    void Mix(std::span<float> pairs) {
        alcRenderSamplesSOFT(device, pairs.data(), static_cast<ALCsizei>(pairs.size() / 2));
        limiter.Process(pairs);
    }

    ~State() {
        // The speakers' thread stops first, since it mixes.
        if (speakers != 0) {
            SDL_CloseAudioDevice(speakers);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        if (context) {
            for (const FadingChannel& channel : fading) alDeleteSources(1, &channel.source);
            for (const auto& [clip, recording] : recordings) alDeleteBuffers(1, &recording.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SDL_AudioDeviceID speakers = 0;
    Limiter limiter;
    bool isInMemory = false;
    std::unordered_map<std::shared_ptr<const AudioClip>, Recording> recordings;
    std::vector<FadingChannel> fading;
};

SoundDevice::SoundDevice(std::unique_ptr<State> state) : state(std::move(state)) {}
SoundDevice::~SoundDevice() = default;

std::unique_ptr<SoundDevice> SoundDevice::OpenSpeakers() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto state = State::Open();
    if (!state) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = SampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = SpeakerBlock;
    wanted.callback = &State::FillSpeakers;
    wanted.userdata = state.get();
    // Whatever the speakers take, SDL converts to.
    state->speakers = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (state->speakers == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(state->speakers, 0);
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(state)));
}

std::unique_ptr<SoundDevice> SoundDevice::OpenMemory() {
    auto state = State::Open();
    if (!state) throw std::runtime_error("Sound cannot be mixed to memory.");
    state->isInMemory = true;
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(state)));
}

bool SoundDevice::Prepare(const std::shared_ptr<const AudioClip>& clip) {
    Recording& recording = state->recordings[clip];
    if (recording.buffer != 0) return true;
    if (!recording.samples.valid()) recording.samples = std::async(std::launch::async, &Synthesise, std::cref(*clip));
    // A mix in memory has no hurry, and must come out the same every time.
    if (!state->isInMemory && recording.samples.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }

    std::vector<float> samples{0};
    Contain(clip->Path(), [&] { samples = recording.samples.get(); });
    alGenBuffers(1, &recording.buffer);
    alBufferData(recording.buffer, AL_FORMAT_MONO_FLOAT32, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(float)), SampleRate);
    return true;
}

SoundDevice::Channel SoundDevice::Play(const std::shared_ptr<const AudioClip>& clip, float from,
                                       const ChannelMix& mix) {
    ALuint source = NoChannel;
    alGenSources(1, &source);
    if (source == NoChannel) return NoChannel;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(state->recordings.at(clip).buffer));
    alSourcef(source, AL_SEC_OFFSET, from);
    Adjust(source, mix);
    return source;
}

void SoundDevice::Adjust(Channel channel, const ChannelMix& mix) {
    alSourcef(channel, AL_GAIN, mix.gain);
    alSourcef(channel, AL_PITCH, mix.pitch);
    // The device's listener looks down its negative z axis.
    alSource3f(channel, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    alSourcei(channel, AL_LOOPING, mix.loop);
    const ALint playState = StateOf(channel);
    if (mix.paused && playState == AL_PLAYING) alSourcePause(channel);
    if (!mix.paused && (playState == AL_PAUSED || playState == AL_INITIAL)) alSourcePlay(channel);
}

bool SoundDevice::HasFinished(Channel channel) const {
    return StateOf(channel) == AL_STOPPED;
}

void SoundDevice::Release(Channel channel) {
    alSourcef(channel, AL_GAIN, 0);
    state->fading.push_back({channel, FadeOutSeconds});
}

void SoundDevice::Update(float realSeconds) {
    for (FadingChannel& channel : state->fading) {
        channel.secondsLeft -= realSeconds;
        if (channel.secondsLeft < 0) alDeleteSources(1, &channel.source);
    }
    std::erase_if(state->fading, [](const FadingChannel& channel) { return channel.secondsLeft < 0; });
}

std::vector<float> SoundDevice::Render(float seconds) {
    const int frames = state->isInMemory ? std::max(0, RoundToInt(seconds * SampleRate)) : 0;
    std::vector<float> samples(2 * static_cast<std::size_t>(frames));
    if (frames > 0) state->Mix(samples);
    return samples;
}

}  // namespace engine
