#pragma once

#include "core/properties/smart_property.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sounds.h"
#include "engine/physics/contact.h"

class Destroyable;

namespace Halvenir::UI {
class Window;
}

namespace Audio {

/// The menu's music. It fades in with certain windows, and out with them and when a run starts, in real time.
class MenuMusic : public engine::Component {
public:
    static void Describe(engine::Type<MenuMusic>& type);

    void FadeIn(float duration) { FadeTo(defaultVolume, duration); }
    void FadeOut(float duration) { FadeTo(0, duration); }
    void StopFade() { fadeRoutine.Stop(); }

private:
    void OnFirstFrame() override;
    void OnLevelStart() { FadeOut(fadeDuration); }
    void OnWindowShown(Halvenir::UI::Window& window);
    void OnWindowHidden(Halvenir::UI::Window& window);

    bool HasMusic(const Halvenir::UI::Window& window) const;
    void FadeTo(float target, float duration);
    engine::Routine AudioSourceFade(float from, float to, float duration);
    void ApplyVolume();

    engine::Ref<engine::AudioSource> source;
    float defaultVolume = 1;
    float fadeDuration = 0;
    bool playOnInitialization = false;
    std::vector<std::string> playMusicOnWindows;

    std::shared_ptr<Halvenir::SmartProperty<bool>> soundEnabled;
    engine::RoutineHandle fadeRoutine;
    /// The music's own volume, before the player's setting.
    float audioVolume = 0;
};

}  // namespace Audio

/// The ambience, which plays while a run is under way. It may belong to a level, or outlive many.
class BackgroundSound : public engine::Component {
public:
    static void Describe(engine::Type<BackgroundSound>& type);

private:
    void OnCreate() override;
    void LevelManagerInitialized();
    void Play() { audio->Play(); }
    void Stop() { audio->Stop(); }

    engine::Ref<engine::AudioSource> audio;
};

/// A zone that plays a sound when a car enters: once, or looped until a limit or until one of some props is hit.
class TriggerSound : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::Type<TriggerSound>& type);

    bool CheckIf_CanBeActivated() const;
    void DoAction();
    void ForceDisable();

private:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDisable() override { ForceDisable(); }

    engine::Routine IETime();
    engine::Routine IETDistance();

    bool useOnPlayer = false;
    bool useOnBot = false;
    bool checkDestroyable = false;
    std::vector<engine::Ref<Destroyable>> destroyableList;
    bool playInLoop = false;
    bool disableSoundAfterTime = false;
    bool disableSoundAfterDistance = false;
    float timeToDisable = 5;
    float distanceToDisable = 100;
    engine::SoundId sound;

    std::shared_ptr<engine::SoundInstance> soundInstance;
    bool isInUse = false;
};
