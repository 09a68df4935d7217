#pragma once

#include "engine/audio/sounds.h"
#include "engine/scene/component.h"

class SoundBankSO;

namespace engine {
class AudioSource;
struct Contact;
}  // namespace engine
namespace QNVehiclePhysics {
class Vehicle;
}

/// A car's sounds: an engine that follows its speed and the time scale, brakes, and crashes by their force.
class SoundController : public engine::Component {
public:
    static void Describe(engine::Type<SoundController>& type);

    void OnCollision(float force);
    /// From 1, a light hit, to 3.
    void PlayCrash(int level);
    void Mute();
    void StopAll();
    /// Silences the engine, scraping and crashes until they are next set.
    void ClearAudio();
    /// Silences the car for good.
    void Finish();
    void HandleEndGameAnimationStarted() { Finish(); }
    /// How loud this frame of a scrape would be. It sets nothing.
    float SetScrapeNoiseVolume(const engine::Contact& contact, float factor) const;
    engine::Routine WaitForEngineStart(float seconds);
    /// Takes the car's forward speed in m/s, which the car keeps up to date.
    void UpdateSpeed(float forwardSpeed) { velo = forwardSpeed; }

private:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Source = engine::Ref<engine::AudioSource>;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    /// Empty without a clip. A loop starts at once, in silence.
    Source CreateAudioSource(const Clip& clip, bool loop, const engine::Vec3& localPosition = {});
    void UpdateBrakesAndGears();
    void UpdateEngine();

    std::shared_ptr<SoundBankSO> soundBank;
    engine::SoundId crashLvl1;
    engine::SoundId crashLvl2;
    engine::SoundId crashLvl3;
    float timeScaleFactor = 1;
    Clip engineThrottle;
    float engineThrottleVolume = 0.35f;
    float engineThrottlePitchFactor = 1;
    Clip engineNoThrottle;
    float engineNoThrottleVolume = 0.35f;
    float engineNoThrottlePitchFactor = 1;
    /// The air brake's hiss, with its volume and pitch.
    Clip pressure;
    float startEngineVolume = 1;
    float startEnginePitch = 1;
    engine::Ref<engine::Object> enginePosition;
    Clip brakeNoise;
    float brakeNoiseVolume = 0.2f;
    Clip scrapeNoise;
    float scrapeNoiseVolume = 1;
    Clip crashHiSpeed;
    Clip crashLowSpeed;
    Clip shiftTrigger;
    float shiftTriggerVolume = 1;

    engine::Ref<QNVehiclePhysics::Vehicle> vehicle;
    std::vector<Source> sources;
    Source engineThrottleSource;
    Source engineNoThrottleSource;
    Source pressureSource;
    Source brakeNoiseSource;
    Source crashHiSpeedSource;
    Source crashLowSpeedSource;
    Source scrapeNoiseSource;
    Source shiftTriggerSource;
    /// The car's forward speed in m/s.
    float velo = 0;
    bool isFinished = false;
};
