/*
 * Declares the shared sound bank, the kinds by which a plain clip is requested, and the commands
 * for buttons. The bank holds sound in two forms: clips, reached through one lookup by kind, and
 * engine sound ids, each with its own getter.
 */
#pragma once

#include "engine/audio/sounds.h"

/// Kinds of plain clips.
enum class Sound {
    // Gives a null clip instead of an exception.
    None,
    crashBig,
    crashMedium,
    crashSmall,
    // To give this kind or a later one a clip, add a field, its entry in Describe and a case in
    // GetAudioClip.
    crashCactus,
    crashStoneBig,
    crashStoneSmall,
    crashGlass,
    UIButton
};

/// The sounds that several parts of the game share.
class SoundBankSO : public engine::Asset {
public:
    // Being a member lets it take pointers to the private fields below.
    static void Describe(engine::Type<SoundBankSO>& type);

    /// Throws for the kinds after `crashSmall`, which have no clip here.
    std::shared_ptr<engine::AudioClip> GetAudioClip(Sound sound) const;

    // This getter and those after it return references into the bank, so a caller that may outlive
    // the asset should keep a copy.
    const engine::SoundId& DestroyEnemy() const { return destroyEnemy; }
    const engine::SoundId& WinSound() const { return winSound; }
    const engine::SoundId& FailSound() const { return failSound; }
    const engine::SoundId& MetaWin() const { return metaWin; }
    const engine::SoundId& NewRecord() const { return newRecord; }
    const engine::SoundId& NewRecordUI() const { return newRecordUI; }
    const engine::SoundId& ButtonClick_TapToPlay() const { return buttonClick_TapToPlay; }
    const engine::SoundId& ButtonClick_Standard() const { return buttonClick_Standard; }
    const engine::SoundId& ButtonClick_GetCash() const { return buttonClick_GetCash; }
    const engine::SoundId& ButtonClick_BuyUpgrade() const { return buttonClick_BuyUpgrade; }
    const engine::SoundId& ButtonClick_BuyUpgrade_Fuel() const { return buttonClick_BuyUpgrade_Fuel; }
    const engine::SoundId& ButtonClick_BuyUpgrade_Coins() const { return buttonClick_BuyUpgrade_Coins; }
    const engine::SoundId& CounterSound() const { return counterSound; }

private:
    // GetAudioClip returns a shared pointer, so a clip that is in use stays alive even if the bank
    // goes away.
    std::shared_ptr<engine::AudioClip> crashBig;
    std::shared_ptr<engine::AudioClip> crashMedium;
    std::shared_ptr<engine::AudioClip> crashSmall;

    engine::SoundId destroyEnemy;
    engine::SoundId winSound;
    engine::SoundId failSound;
    engine::SoundId metaWin;
    engine::SoundId newRecord;
    engine::SoundId newRecordUI;
    engine::SoundId buttonClick_TapToPlay;
    engine::SoundId buttonClick_Standard;
    engine::SoundId buttonClick_GetCash;
    // Of the three upgrade clicks, this is the one that PlayButtonSound_Buy plays.
    engine::SoundId buttonClick_BuyUpgrade;
    engine::SoundId buttonClick_BuyUpgrade_Fuel;
    engine::SoundId buttonClick_BuyUpgrade_Coins;
    engine::SoundId counterSound;
};

/// Commands that content binds to buttons by name.
class BrakmoorCommands {
public:
    static void Describe(engine::Type<BrakmoorCommands>& type);

    static void PlayButtonSound_Standard();
    static void PlayButtonSound_Buy();
    static void PlayButtonSound_GetCash();
    static void PlayButtonSound_TapToPlay();
    /// Steps to the next camera of the player's car.
    static void ChangeCamera();
};
