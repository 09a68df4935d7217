/*
 * Turns a car's state into particles and rolling sound. VehicleParticles listens to the car's
 * events for health, destruction, reset and repair, while VehicleCollisionParticles waits to be
 * told of a hit. VehicleTrackGround instead polls the car each frame, picks the item that matches
 * the ground's name and scales it by speed. Its SwitchTo is the one place where the current item
 * changes, so each Stop and Play happens once per change and not once per frame.
 */
#include "game/vehicles/drama/vehicle_particles.h"

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/vehicles/car/vehicle.h"

namespace QNVehiclePhysics {
namespace {

/// The speed in km/h at which a ground's speed factor equals the multiplier.
constexpr float ReferenceSpeed = 100;
constexpr float NearestRollDistance = 2;
constexpr float FarthestRollDistance = 60;

engine::Ref<engine::AudioSource> AddRollSource(engine::Object& parent, const std::shared_ptr<engine::AudioClip>& clip) {
    const auto source = engine::Object::Create(std::string(clip->Name()), &parent)->Add<engine::AudioSource>();
    source->clip = clip;
    source->loop = true;
    // Silent until Item::Play sets the item's volume and starts the loop.
    source->volume = 0;
    source->spatialBlend = 1;
    source->minDistance = NearestRollDistance;
    source->maxDistance = FarthestRollDistance;
    return source;
}

}  // namespace

void VehicleParticles::Item::Describe(engine::Type<Item>& type) {
    type.Field("type", &Item::type);
    type.Field("threshold", &Item::threshold);
    type.Field("particle", &Item::particle);
}

void VehicleParticles::Describe(engine::Type<VehicleParticles>& type) {
    type.Field("items", &VehicleParticles::items);
}

void VehicleParticles::OnFirstFrame() {
    const auto vehicle = Owner().GetInParents<Vehicle>();
    // With no car above it, the component subscribes to nothing and stays idle.
    if (!vehicle) return;
    vehicle->OnHpChange.Add(this, &VehicleParticles::HpChange);
    vehicle->OnVehicleDestroyed.Add(this, &VehicleParticles::VehicleDestroyed);
    vehicle->OnReset.Add(this, &VehicleParticles::Reset);
    vehicle->OnRepair.Add(this, &VehicleParticles::Reset);
}

void VehicleParticles::HpChange(float health) {
    for (const Item& item : items) {
        if (item.type != ParticleType::HpChange || !item.particle) continue;
        engine::ParticleSystem& particle = *item.particle;
        if (health > item.threshold) {
            particle.Stop();
            continue;
        }
        // Grows from 0 at the threshold to 1 at zero health. With a threshold of 0.5 and a health
        // of 0.125 it is 0.75, so a system of 100 particles emits 75 a second.
        const float intensity = 1 - engine::InverseLerp(0, item.threshold, health);
        particle.speedMultiplier = intensity;
        particle.rate = static_cast<float>(particle.maxParticles) * intensity;
        // Started only when idle, so repeated hits change the running smoke without starting it
        // over.
        if (!particle.IsPlaying()) particle.Play();
    }
}

void VehicleParticles::VehicleDestroyed() {
    // Only the first Destroy item counts; further ones are never played from here.
    const auto explosion = std::ranges::find(items, ParticleType::Destroy, &Item::type);
    if (explosion != items.end() && explosion->particle) explosion->particle->Play();
}

void VehicleParticles::Reset() {
    for (const Item& item : items) {
        if (item.particle) item.particle->Stop();
    }
}

void VehicleCollisionParticles::ParticleItem::Describe(engine::Type<ParticleItem>& type) {
    type.Field("particle", &ParticleItem::particle);
    type.Field("threshold", &ParticleItem::threshold);
}

void VehicleCollisionParticles::Describe(engine::Type<VehicleCollisionParticles>& type) {
    type.Field("particles", &VehicleCollisionParticles::particles);
}

void VehicleCollisionParticles::Play(const engine::Vec3& localPosition, float intensity) {
    for (const ParticleItem& item : particles) {
        // The items have to be listed by rising threshold for the grading to work. With 5, 10 and
        // 20, an intensity of 5 plays the second item, and one of 20 or more plays none.
        if (item.threshold <= intensity) continue;
        item.particle->Owner().SetLocalPosition(localPosition);
        item.particle->Play();
        return;
    }
}

void VehicleCollisionParticles::PlayExplosion() {
    // Doesn't move the item, so it plays where the last Play or Reset left it.
    if (!particles.empty()) particles.back().particle->Play();
}

void VehicleCollisionParticles::Reset() {
    for (const ParticleItem& item : particles) {
        item.particle->Owner().SetLocalPosition({});
        item.particle->Stop();
    }
}

void VehicleTrackGround::Item::Describe(engine::Type<Item>& type) {
    type.Field("name", &Item::name);
    type.Field("color", &Item::color);
    type.Field("particles", &Item::particles);
    type.Field("maxRate", &Item::maxRate);
    type.Field("rollAudio", &Item::rollAudio);
    type.Field("rollVolume", &Item::rollVolume);
    type.Field("rollPitchMul", &Item::rollPitchMul);
}

void VehicleTrackGround::Item::Play() const {
    if (particles) {
        particles->startColor = color;
        particles->Play();
    }
    if (rollSource) {
        rollSource->volume = rollVolume;
        // A source that Stop silenced is still looping, so raising its volume is enough and the
        // clip doesn't start over.
        if (!rollSource->IsPlaying()) rollSource->Play();
    }
}

void VehicleTrackGround::Item::Stop() const {
    if (particles) particles->Stop();
    if (rollSource) rollSource->volume = 0;
}

void VehicleTrackGround::Item::SetSpeed(float factor) const {
    if (particles) {
        particles->speedMultiplier = factor;
        particles->rate = maxRate * factor;
    }
    if (rollSource) rollSource->pitch = rollPitchMul * factor;
}

void VehicleTrackGround::Describe(engine::Type<VehicleTrackGround>& type) {
    type.Field("items", &VehicleTrackGround::items);
    type.Field("speedMultiplier", &VehicleTrackGround::speedMultiplier);
}

void VehicleTrackGround::OnFirstFrame() {
    for (Item& item : items) {
        // Items without a clip keep a null source, which Play, Stop and SetSpeed skip.
        if (item.rollAudio) item.rollSource = AddRollSource(Owner(), item.rollAudio);
    }
    vehicle = Owner().GetInParents<Vehicle>();
}

void VehicleTrackGround::OnFrame() {
    if (!vehicle) return;
    if (!vehicle->IsOnGround() || !vehicle->IsDriving() || vehicle->IsDestroyed()) return SwitchTo(nullptr);

    // An empty name keeps the current item, while a name that no item has switches the effects
    // off.
    if (!vehicle->GroundName().empty()) {
        const auto found = std::ranges::find(items, vehicle->GroundName(), &Item::name);
        SwitchTo(found == items.end() ? nullptr : &*found);
    }
    if (currentItem) {
        // With a multiplier of 2 and a time scale of 1, 50 km/h gives a factor of 1: by default 30
        // particles a second and a pitch of 0.5. At a time scale of 0.2 the same speed gives 0.2,
        // so 6 particles and a pitch of 0.1.
        currentItem->SetSpeed(speedMultiplier * engine::Time::Scale() * vehicle->GetCurrSpeed() / ReferenceSpeed);
    }
}

void VehicleTrackGround::SwitchTo(const Item* item) {
    if (item == currentItem) return;
    if (currentItem) currentItem->Stop();
    // Points into the items vector, which must not grow or be reordered while an item is current.
    currentItem = item;
    if (currentItem) currentItem->Play();
}

}  // namespace QNVehiclePhysics
