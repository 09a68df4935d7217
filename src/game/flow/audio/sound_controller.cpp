/*
 * Gives a car its engine, brake, gear and crash sounds. OnFirstFrame makes one child source for
 * each clip that is set, and OnFrame then derives volume and pitch from the vehicle's state, so a
 * loop falls silent through its volume and need not be stopped. Crashes by level bypass these
 * sources and play as sound ids at the car's position. A clip that is not set leaves its source
 * empty, which is why the named sources are tested before use. Finish ends the frame updates for
 * good.
 */
#include "game/flow/audio/sound_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/flow/audio/sound_bank_so.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/vehicles/car/vehicle.h"

using engine::Clamp01;
using engine::Time;

namespace {

constexpr float MediumCrashForce = 10;
constexpr float HeavyCrashForce = 20;

constexpr float OneShotVolume = 0.6f;
constexpr float SpatialBlend = 0.9f;
constexpr float IdlePitch = 0.5f;
// Applies to the throttle loop alone. At the default volumes and a factor of 1 it plays at 0.42,
// against 0.35 for the other loop.
constexpr float ThrottleBoost = 1.2f;
constexpr float BrakeNoiseScale = 0.1f;

void SetEngineSound(engine::Ref<engine::AudioSource> source, float volume, float pitch) {
    if (!source) return;
    // This looks at the volume left by the previous call, so a stopped loop restarts one update
    // after its volume has risen above 0.
    if (source->volume > 0 && !source->IsPlaying()) source->Play();
    source->volume = Clamp01(volume);
    // A standing car has a pitch share of 0 and so idles at 0.5, while a share of 1 gives 1.5.
    source->pitch = IdlePitch + pitch;
}

}  // namespace

void SoundController::Describe(engine::Type<SoundController>& type) {
    type.Field("soundBank", &SoundController::soundBank);
    type.Field("crashLvl1", &SoundController::crashLvl1);
    type.Field("crashLvl2", &SoundController::crashLvl2);
    type.Field("crashLvl3", &SoundController::crashLvl3);
    type.Field("timeScaleFactor", &SoundController::timeScaleFactor);
    type.Field("engineThrottle", &SoundController::engineThrottle);
    type.Field("engineThrottleVolume", &SoundController::engineThrottleVolume);
    type.Field("engineThrottlePitchFactor", &SoundController::engineThrottlePitchFactor);
    type.Field("engineNoThrottle", &SoundController::engineNoThrottle);
    type.Field("engineNoThrottleVolume", &SoundController::engineNoThrottleVolume);
    type.Field("engineNoThrottlePitchFactor", &SoundController::engineNoThrottlePitchFactor);
    type.Field("pressure", &SoundController::pressure);
    type.Field("startEngineVolume", &SoundController::startEngineVolume);
    type.Field("startEnginePitch", &SoundController::startEnginePitch);
    type.Field("enginePosition", &SoundController::enginePosition);
    type.Field("brakeNoise", &SoundController::brakeNoise);
    type.Field("brakeNoiseVolume", &SoundController::brakeNoiseVolume);
    type.Field("scrapeNoise", &SoundController::scrapeNoise);
    type.Field("scrapeNoiseVolume", &SoundController::scrapeNoiseVolume);
    type.Field("crashHiSpeed", &SoundController::crashHiSpeed);
    type.Field("crashLowSpeed", &SoundController::crashLowSpeed);
    type.Field("shiftTrigger", &SoundController::shiftTrigger);
    type.Field("shiftTriggerVolume", &SoundController::shiftTriggerVolume);
    type.Method("ClearAudio", &SoundController::ClearAudio);
    type.Method("Finish", &SoundController::Finish);
    type.Method("HandleEndGameAnimationStarted", &SoundController::HandleEndGameAnimationStarted);
}

void SoundController::OnCreate() {
    vehicle = Get<QNVehiclePhysics::Vehicle>();
}

void SoundController::OnFirstFrame() {
    // CreateAudioSource places sources in the car's own space, so the world position must be
    // converted. Without a marker the engine sounds from the car's origin.
    const engine::Vec3 atEngine = enginePosition ? Owner().PointToLocal(enginePosition->Position()) : engine::Vec3(0);
    engineThrottleSource = CreateAudioSource(engineThrottle, true, atEngine);
    engineNoThrottleSource = CreateAudioSource(engineNoThrottle, true, atEngine);
    brakeNoiseSource = CreateAudioSource(brakeNoise, true);
    pressureSource = CreateAudioSource(pressure, false, atEngine);
    crashHiSpeedSource = CreateAudioSource(crashHiSpeed, false);
    crashLowSpeedSource = CreateAudioSource(crashLowSpeed, false);
    scrapeNoiseSource = CreateAudioSource(scrapeNoise, false);
    shiftTriggerSource = CreateAudioSource(shiftTrigger, false);
}

SoundController::Source SoundController::CreateAudioSource(const Clip& clip, bool loop,
                                                           const engine::Vec3& localPosition) {
    if (!clip) return nullptr;
    // As a child of the car, the source moves along with it.
    const auto object = engine::Object::Create("audio", &Owner());
    object->SetLocalPosition(localPosition);
    const Source source = object->Add<engine::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    // A loop begins playing a few lines down, so it must be silent until an update sets its
    // volume.
    source->volume = loop ? 0 : OneShotVolume;
    source->dopplerLevel = 1;
    source->spatialBlend = SpatialBlend;
    if (loop) source->Play();
    // Only real sources enter the list, which lets Mute and StopAll go through it without testing
    // for empty ones.
    return sources.emplace_back(source);
}

void SoundController::OnFrame() {
    if (engine::AudioListener::IsPaused() || isFinished || !vehicle) return;
    // Repeats each frame while the car is destroyed, and returns before the updates could raise a
    // volume again. After a repair the updates simply resume.
    if (vehicle->IsDestroyed()) return Mute();
    UpdateBrakesAndGears();
    UpdateEngine();
}

// The one-shots get their volumes as they play, so that a repaired car has them back.
void SoundController::UpdateBrakesAndGears() {
    if (brakeNoiseSource) {
        // Braking of 5 gives 0.5, which the default brake volume of 0.2 turns into 0.1 at normal
        // time scale. From 10 upwards the clamp holds it at 0.2.
        brakeNoiseSource->volume =
            Clamp01(vehicle->BrakingDefault() * BrakeNoiseScale) * brakeNoiseVolume * Time::Scale();
    }
    // The source is tested first, so without a clip the vehicle is not asked for its gear shift.
    if (shiftTriggerSource && vehicle->TakeGearShift()) {
        shiftTriggerSource->volume = shiftTriggerVolume;
        shiftTriggerSource->PlayOnce(shiftTrigger);
    }
    if (!pressureSource || vehicle->GetBrake() == 0 || pressureSource->IsPlaying()) return;
    // True just before standstill: 0.3 rounds to 0 as a whole number but not at one decimal. At
    // 0.6 the car is still too fast, and at 0.04 it already counts as stopped.
    const bool isAboutToStop = engine::Round(velo) == 0 && ExtensionMethods::RoundToDecimalPlace(velo, 1) != 0;
    if (isAboutToStop) {
        pressureSource->volume = startEngineVolume;
        pressureSource->pitch = startEnginePitch;
        pressureSource->Play();
    }
}

void SoundController::UpdateEngine() {
    float factor = 0;
    // Requiring a default speed above 0 also guards the division. Otherwise the factor stays 0,
    // and both loops go silent at idle pitch.
    if (vehicle->IsDriving() && vehicle->SpeedDefault() > 0) {
        factor =
            timeScaleFactor * Time::Scale() * vehicle->GetCurrSpeed() / static_cast<float>(vehicle->SpeedDefault());
    }
    // At half the default speed and normal time scale, default settings give a factor of 0.5,
    // hence a volume of 0.175 and a pitch of 1 here, and a volume of 0.21 for the throttle loop.
    SetEngineSound(engineNoThrottleSource, engineNoThrottleVolume * factor, engineNoThrottlePitchFactor * factor);
    SetEngineSound(engineThrottleSource, engineThrottleVolume * factor * ThrottleBoost,
                   engineThrottlePitchFactor * factor);
}

void SoundController::OnCollision(float force) {
    if (engine::AudioListener::IsPaused()) return;
    // A destroyed bot gets the destruction sound whatever the force. A destroyed player's car
    // still sounds by force.
    if (vehicle->IsBot() && vehicle->IsDestroyed()) {
        if (soundBank) engine::Sounds::Play(soundBank->DestroyEnemy(), Owner().Position());
    } else {
        // The lower bounds are inclusive: 9.9 is level 1, 10 is level 2 and 20 is level 3.
        PlayCrash(force < MediumCrashForce ? 1 : force < HeavyCrashForce ? 2 : 3);
    }
}

void SoundController::PlayCrash(int level) {
    if (level < 1 || level > 3) return;
    engine::Sounds::Play(level == 1 ? crashLvl1 : level == 2 ? crashLvl2 : crashLvl3, Owner().Position());
}

void SoundController::Mute() {
    // The sources keep running, so the loops are heard again as soon as an update sets their
    // volume.
    for (const Source& source : sources) source->volume = 0;
}

void SoundController::StopAll() {
    for (const Source& source : sources) source->Stop();
}

// Leaves the brake, pressure and gear shift sources alone. The engine loops are only turned down,
// so the next full OnFrame update sets their volume again.
void SoundController::ClearAudio() {
    for (const Source& source : {crashHiSpeedSource, crashLowSpeedSource}) {
        if (source) source->Stop();
    }
    for (const Source& source : {engineThrottleSource, engineNoThrottleSource, scrapeNoiseSource}) {
        if (source) source->volume = 0;
    }
}

void SoundController::Finish() {
    // Without the flag, the next OnFrame would start the engine loops again through
    // SetEngineSound.
    isFinished = true;
    StopAll();
}

float SoundController::SetScrapeNoiseVolume(const engine::Contact& contact, float factor) const {
    // The dot product is 1 for a head-on hit, which gives no sliding, and 0 for motion along the
    // surface, which gives full sliding. At 60 degrees from the normal it is 0.5.
    const float sliding = 1 - std::abs(engine::Dot(contact.normal, engine::Normalize(contact.relativeVelocity)));
    // A speed of 10 with a factor of 20, sliding of 0.5 and the default volume gives 0.25, then
    // 0.005 for a 0.02 s frame. The frame time is applied after the clamp, so it is also the upper
    // limit.
    return Clamp01(engine::Length(contact.relativeVelocity) / factor * sliding * scrapeNoiseVolume) * Time::Delta();
}

engine::Routine SoundController::WaitForEngineStart(float seconds) {
    co_await engine::Seconds(seconds);
    for (const Source& source : {engineThrottleSource, engineNoThrottleSource}) {
        // Starts the loop at whatever volume it has, since setting that is left to UpdateEngine.
        if (source) source->Play();
    }
}
