/*
 * Registers the audio enums and types with the engine's type system under the module "Engine",
 * each by a name in text that is independent of its C++ identifier.
 */
#include "engine/audio/types.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"

namespace engine {

void RegisterAudioTypes() {
    TypeModule types("Engine");
    // A waveform needs an entry here to have a name and a case in `Oscillate` to be heard, since
    // that returns 0 for values it does not handle.
    types.AddEnum<Waveform>("Engine.Waveform", {{"Sine", Waveform::Sine},
                                                {"Triangle", Waveform::Triangle},
                                                {"Square", Waveform::Square},
                                                {"Saw", Waveform::Saw},
                                                {"Noise", Waveform::Noise}});
    types.AddEnum<RollOff>("Engine.RollOff", {{"Linear", RollOff::Linear}, {"Inverse", RollOff::Inverse}});
    types.Add<Wobble>("Engine.Wobble");
    types.Add<SoundScatter>("Engine.SoundScatter");
    types.Add<SoundLayer>("Engine.SoundLayer");
    types.Add<SoundEcho>("Engine.SoundEcho");
    types.Add<AudioClip>("Engine.AudioClip");
    types.Add<AudioSource>("Engine.AudioSource");
    types.Add<AudioListener>("Engine.AudioListener");
    types.Add<SoundId>("Engine.SoundId");
    types.Add<BankSound>("Engine.BankSound");
    types.Add<SoundBank>("Engine.SoundBank");
}

}  // namespace engine
