/*
 * Finds a sound by its "bank/sound" name and plays it as a voice of the current mixer. The name is
 * split, its bank is loaded as an asset and the entry is looked up there; one-off sounds and held
 * instances then go through the same start routine, which first makes room among the playings of
 * the clip. Voices are shared with the mixer, so stopping one means clearing its `playing` flag.
 */
#include "engine/audio/sounds.h"

#include "engine/audio/mixer.h"
#include "engine/content/content_node.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

constexpr std::string_view BankFolder = "sounds/banks/";

/// Null for the empty identifier and for an unknown one.
const BankSound* Lookup(const SoundId& id) {
    // The first slash splits the name: "ui/menu/click" is the sound "menu/click" of the bank "ui".
    const std::size_t slash = id.name.find('/');
    if (slash == std::string::npos) return nullptr;
    // Kept from one call to the next, since sounds start all through play and their names are seldom short.
    static std::string bank;
    static std::string name;
    bank.assign(BankFolder).append(id.name, 0, slash);
    if (!Assets::Exists(bank)) return nullptr;
    name.assign(id.name, slash + 1);
    const BankSound* sound = Assets::Load<SoundBank>(bank)->sounds.Find(name);
    // An entry without a clip counts as unknown, so callers may dereference `clip` unchecked.
    return sound && sound->clip ? sound : nullptr;
}

std::string UnknownSound(const SoundId& id) {
    return fmt::format("There is no sound \"{}\".", id.name);
}

const BankSound* LookupOrLog(const SoundId& id) {
    const BankSound* sound = Lookup(id);
    if (!sound && !id.IsEmpty()) Log::Error("{}", UnknownSound(id));
    return sound;
}

std::shared_ptr<Voice> Start(const BankSound& sound, std::optional<Vec3> position, bool loop) {
    Mixer& mixer = Mixer::Current();
    // Kept from one call to the next, so that starting a sound needs no new memory.
    static std::vector<std::shared_ptr<Voice>> earlier;
    mixer.VoicesOf(*sound.clip, earlier);
    // Playings are counted by clip, so two sounds that share one also share the count, each
    // against its own limit.
    if (std::ssize(earlier) >= sound.voices) {
        // A loop is left for its holder to stop.
        const auto oldest = std::ranges::find_if(earlier, [](const auto& voice) { return !voice->settings.loop; });
        // The first voice that does not loop is taken as the oldest, which relies on the mixer's
        // order. If all of them loop, none stops and the new one plays on top.
        if (oldest != earlier.end()) (*oldest)->playing = false;
    }
    // Lets go of the voices, which the static list would otherwise keep alive, but keeps its
    // memory.
    earlier.clear();
    const VoiceSettings settings{.loop = loop,
                                 .volume = sound.volume,
                                 .pitch = mixer.RandomPitch(sound.pitchSpread),
                                 .spatialBlend = position ? 1.0f : 0.0f,
                                 .minDistance = sound.minDistance,
                                 .maxDistance = sound.maxDistance};
    return mixer.Play(sound.clip, settings, position.value_or(Vec3()));
}

}  // namespace

void SoundId::Describe(Type<SoundId>& type) {
    type.Field("name", &SoundId::name);
    type.ReadsContentWith([](SoundId& id, const ContentNode& node) {
        id.name = node.Text();
        if (!id.IsEmpty() && !Lookup(id)) node.Fail(UnknownSound(id));
    });
}

void BankSound::Describe(Type<BankSound>& type) {
    type.Field("clip", &BankSound::clip);
    type.Field("volume", &BankSound::volume);
    type.Field("pitchSpread", &BankSound::pitchSpread);
    type.Field("minDistance", &BankSound::minDistance);
    type.Field("maxDistance", &BankSound::maxDistance);
    type.Field("voices", &BankSound::voices);
}

void SoundBank::Describe(Type<SoundBank>& type) {
    type.Field("sounds", &SoundBank::sounds);
}

void SoundInstance::SetLooping(bool newLooping) {
    looping = newLooping;
    // Reaches a voice that already plays; later ones get the flag from `looping` in `Play`.
    if (voice) voice->settings.loop = looping;
}

void SoundInstance::Play(std::optional<Vec3> position) {
    // The old voice must be stopped before its pointer is replaced, or it would play on out of
    // this instance's reach.
    Stop();
    voice = Start(sound, position, looping);
}

void SoundInstance::Stop() {
    if (voice) voice->playing = false;
}

void Sounds::Play(const SoundId& id, std::optional<Vec3> position) {
    if (const BankSound* sound = LookupOrLog(id)) Start(*sound, position, false);
}

std::shared_ptr<SoundInstance> Sounds::TakeInstance(const SoundId& id) {
    const BankSound* sound = LookupOrLog(id);
    // The instance holds its own copy of the entry, so it does not point into the bank.
    return sound ? std::make_shared<SoundInstance>(*sound) : nullptr;
}

bool Sounds::IsPlaying(const SoundId& id) {
    // An unknown name is simply not playing, and is not logged as it is in `Play`.
    const BankSound* sound = Lookup(id);
    if (!sound) return false;
    static std::vector<std::shared_ptr<Voice>> playing;
    Mixer::Current().VoicesOf(*sound->clip, playing);
    const bool isPlaying = !playing.empty();
    playing.clear();
    return isPlaying;
}

}  // namespace engine
