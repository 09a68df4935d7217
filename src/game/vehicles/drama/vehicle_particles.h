#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace QNVehiclePhysics {

class Vehicle;

/// Smoke and fire that grow as a car's health falls, and its explosion.
class VehicleParticles final : public engine::Component {
public:
    enum class ParticleType { Destroy = 1, HpChange = 2 };

    struct Item {
        static void Describe(engine::Type<Item>& type);

        ParticleType type = ParticleType::HpChange;
        /// The health at and below which it runs.
        float threshold = 1;
        engine::Ref<engine::ParticleSystem> particle;
    };

    static void Describe(engine::Type<VehicleParticles>& type);

private:
    void OnFirstFrame() override;
    void HpChange(float health);
    void VehicleDestroyed();
    void Reset();

    std::vector<Item> items;
};

/// A car's sparks and splinters, graded by the force of the hit.
class VehicleCollisionParticles final : public engine::Component {
public:
    struct ParticleItem {
        static void Describe(engine::Type<ParticleItem>& type);

        engine::Ref<engine::ParticleSystem> particle;
        float threshold = 0;
    };

    static void Describe(engine::Type<VehicleCollisionParticles>& type);

    /// Plays the first item whose threshold is above the intensity.
    void Play(const engine::Vec3& localPosition, float intensity);
    /// Plays the last item.
    void PlayExplosion();
    void Reset();

private:
    std::vector<ParticleItem> particles;
};

/// The dust and the rolling sound of the surface that a car drives on.
class VehicleTrackGround final : public engine::Component {
public:
    struct Item {
        static void Describe(engine::Type<Item>& type);

        void Play() const;
        /// The sound only falls silent, and loops on.
        void Stop() const;
        void SetSpeed(float factor) const;

        /// That of the road's physics material.
        std::string name;
        engine::Color color;
        engine::Ref<engine::ParticleSystem> particles;
        /// Particles a second at a speed factor of 1.
        float maxRate = 30;
        std::shared_ptr<engine::AudioClip> rollAudio;
        float rollVolume = 0.5f;
        float rollPitchMul = 0.5f;
        engine::Ref<engine::AudioSource> rollSource;
    };

    static void Describe(engine::Type<VehicleTrackGround>& type);

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisable() override { SwitchTo(nullptr); }
    void SwitchTo(const Item* item);

    std::vector<Item> items;
    float speedMultiplier = 2;

    engine::Ref<Vehicle> vehicle;
    const Item* currentItem = nullptr;
};

}  // namespace QNVehiclePhysics
