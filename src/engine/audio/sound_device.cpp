#include "engine/audio/sound_device.h"

#include <future>
#include <unordered_map>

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
    /// Null when the device is, or when it takes no context.
    static std::unique_ptr<State> Open(ALCdevice* device, std::vector<ALCint> attributes) {
        if (!device) return nullptr;
        auto state = std::make_unique<State>();
        state->device = device;
        // The limiter keeps a pile-up of crashes from clipping.
        attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0});
        state->context = alcCreateContext(device, attributes.data());
        if (!state->context || !alcMakeContextCurrent(state->context)) return nullptr;
        // The mixer works out the roll-off itself, since it blends placed sound with unplaced.
        alDistanceModel(AL_NONE);
        return state;
    }

    ~State() {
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
    bool isInMemory = false;
    std::unordered_map<std::shared_ptr<const AudioClip>, Recording> recordings;
    std::vector<FadingChannel> fading;
};

SoundDevice::SoundDevice(std::unique_ptr<State> state) : state(std::move(state)) {}
SoundDevice::~SoundDevice() = default;

std::unique_ptr<SoundDevice> SoundDevice::OpenSpeakers() {
    auto state = State::Open(alcOpenDevice(nullptr), {});
    return std::unique_ptr<SoundDevice>(state ? new SoundDevice(std::move(state)) : nullptr);
}

std::unique_ptr<SoundDevice> SoundDevice::OpenMemory() {
    auto state = State::Open(
        alcLoopbackOpenDeviceSOFT(nullptr),
        {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, SampleRate});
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
    if (frames > 0) alcRenderSamplesSOFT(state->device, samples.data(), frames);
    return samples;
}

}  // namespace engine
