/*
 * Registers the game's audio assets, components and button commands with the engine, each under a
 * text name.
 */
#include "game/flow/audio/types.h"

#include "game/flow/audio/ambience.h"
#include "game/flow/audio/audio_manager.h"
#include "game/flow/audio/sound_controller.h"

void RegisterGameAudioTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<SoundBankSO>("SoundBankSO");
    types.Add<BrakmoorCommands>("BrakmoorCommands");
    types.Add<SoundController>("SoundController");
    // The one type here inside a namespace, which its name spells with a dot.
    types.Add<Audio::MenuMusic>("Audio.MenuMusic");
    types.Add<BackgroundSound>("BackgroundSound");
    types.Add<TriggerSound>("TriggerSound");
    types.Add<AudioManager>("AudioManager");
}
