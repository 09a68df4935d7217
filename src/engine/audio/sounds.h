#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice.h"

namespace engine {

/// Names a sound as "bank/sound", which is also how content writes it. The empty identifier is no sound.
struct SoundId {
    static void Describe(Type<SoundId>& type);

    bool IsEmpty() const { return name.empty(); }
    bool operator==(const SoundId&) const = default;

    std::string name;
};

/// A clip of a bank, and how it is played.
struct BankSound {
    static void Describe(Type<BankSound>& type);

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    /// How far each playing may be detuned either way, as a fraction, so that repeats do not sound alike.
    float pitchSpread = 0;
    float minDistance = 15;
    float maxDistance = 160;
    /// How many playings may overlap; one more replaces the oldest.
    int voices = 3;
};

/// Sounds by name. The bank "ui" is the file "sounds/banks/ui".
class SoundBank : public Asset {
public:
    static void Describe(Type<SoundBank>& type);

    OrderedMap<std::string, BankSound> sounds;
};

/// A sound of a bank that can be replayed, looped and stopped. It falls silent with its last holder.
class SoundInstance {
public:
    explicit SoundInstance(BankSound sound) : sound(std::move(sound)) {}
    ~SoundInstance() { Stop(); }
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    void SetLooping(bool newLooping);
    /// Plays from the beginning: at a place in the world, or else heard the same everywhere.
    void Play(std::optional<Vec3> position = {});
    void Stop();
    bool IsPlaying() const { return voice && voice->playing; }

private:
    BankSound sound;
    std::shared_ptr<Voice> voice;
    bool looping = false;
};

/// Plays the sounds of the banks. The empty identifier plays nothing; an unknown one is also logged.
namespace Sounds {

/// Plays once: at a place in the world, or else heard the same everywhere.
void Play(const SoundId& id, std::optional<Vec3> position = {});
/// Null when there is no such sound.
std::shared_ptr<SoundInstance> TakeInstance(const SoundId& id);
/// Whether the sound's clip is playing anywhere.
bool IsPlaying(const SoundId& id);

}  // namespace Sounds

}  // namespace engine
