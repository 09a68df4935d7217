/*
 * Names the shared sounds for the engine, turns a Sound kind into a crash clip, and supplies
 * static commands for buttons. The sound commands fetch the bank from the game manager on each
 * call and pass a sound id straight to the engine, so they never touch the clip lookup. A game
 * manager with a bank must exist before they run, and a level with a player's car before the
 * camera command.
 */
#include "game/flow/audio/sound_bank_so.h"

#include <stdexcept>

#include "engine/audio/audio_clip.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/camera/car_camera_manager.h"
#include "game/vehicles/car/vehicle.h"

void SoundBankSO::Describe(engine::Type<SoundBankSO>& type) {
    // The three crash entries are audio clips, and the rest are sound ids that engine::Sounds
    // plays.
    type.Field("crashBig", &SoundBankSO::crashBig);
    type.Field("crashMedium", &SoundBankSO::crashMedium);
    type.Field("crashSmall", &SoundBankSO::crashSmall);
    type.Field("destroyEnemy", &SoundBankSO::destroyEnemy);
    type.Field("winSound", &SoundBankSO::winSound);
    type.Field("failSound", &SoundBankSO::failSound);
    type.Field("metaWin", &SoundBankSO::metaWin);
    type.Field("newRecord", &SoundBankSO::newRecord);
    type.Field("newRecordUI", &SoundBankSO::newRecordUI);
    type.Field("buttonClick_TapToPlay", &SoundBankSO::buttonClick_TapToPlay);
    type.Field("buttonClick_Standard", &SoundBankSO::buttonClick_Standard);
    type.Field("buttonClick_GetCash", &SoundBankSO::buttonClick_GetCash);
    type.Field("buttonClick_BuyUpgrade", &SoundBankSO::buttonClick_BuyUpgrade);
    type.Field("buttonClick_BuyUpgrade_Fuel", &SoundBankSO::buttonClick_BuyUpgrade_Fuel);
    type.Field("buttonClick_BuyUpgrade_Coins", &SoundBankSO::buttonClick_BuyUpgrade_Coins);
    type.Field("counterSound", &SoundBankSO::counterSound);
}

std::shared_ptr<engine::AudioClip> SoundBankSO::GetAudioClip(Sound sound) const {
    switch (sound) {
        // None is a valid request that yields a null clip, whereas a kind such as UIButton falls
        // through to the throw.
        case Sound::None: return nullptr;
        case Sound::crashBig: return crashBig;
        case Sound::crashMedium: return crashMedium;
        case Sound::crashSmall: return crashSmall;
        default: throw std::out_of_range("sound");
    }
}

// Buttons find a command by these strings, so changing one breaks the content that is bound to it.
void BrakmoorCommands::Describe(engine::Type<BrakmoorCommands>& type) {
    type.Method("PlayButtonSound_Standard", &BrakmoorCommands::PlayButtonSound_Standard);
    type.Method("PlayButtonSound_Buy", &BrakmoorCommands::PlayButtonSound_Buy);
    type.Method("PlayButtonSound_GetCash", &BrakmoorCommands::PlayButtonSound_GetCash);
    type.Method("PlayButtonSound_TapToPlay", &BrakmoorCommands::PlayButtonSound_TapToPlay);
    type.Method("ChangeCamera", &BrakmoorCommands::ChangeCamera);
}

void BrakmoorCommands::PlayButtonSound_Standard() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->ButtonClick_Standard());
}

// Plays the general upgrade click. The bank's separate fuel and coin variants are not chosen here.
void BrakmoorCommands::PlayButtonSound_Buy() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->ButtonClick_BuyUpgrade());
}

void BrakmoorCommands::PlayButtonSound_GetCash() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->ButtonClick_GetCash());
}

void BrakmoorCommands::PlayButtonSound_TapToPlay() {
    engine::Sounds::Play(GameManager::Instance->SoundBank()->ButtonClick_TapToPlay());
}

void BrakmoorCommands::ChangeCamera() {
    // The car is looked up on each call, so after a level change the command acts on the new
    // player's car.
    Managers::LevelManager::Instance->GetPlayer()->GetCarCameraManager()->NextCamera();
}
