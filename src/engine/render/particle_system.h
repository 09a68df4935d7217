#pragma once

#include "engine/math/random.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture;

/// Throws out particles along its object's y axis; they then fly on their own, in world space. A particle is a small
/// mesh, or else a sprite that faces the camera. A pair of numbers is a range from which each particle draws its own.
class ParticleSystem : public Renderer {
public:
    static void Describe(Type<ParticleSystem>& type);

    // These four cover the systems below it too.
    /// Starts it, or starts it over; one that is looping just goes on.
    void Play();
    /// Ends the emission and lets the particles live out their time.
    void Stop();
    void Clear();
    /// From `Play` until `Stop`, or until the last particle of a system that does not loop has gone.
    bool IsPlaying() const;

    int ParticleCount() const { return static_cast<int>(particles.size()); }

    void Submit(DrawQueue& queue) override;

    bool playOnEnable = true;
    bool loop = false;
    /// The seconds for which a system that does not loop emits.
    float duration = 0;
    /// Particles at the start, and particles a second.
    int burst = 0;
    float rate = 0;
    int maxParticles = 100;
    /// Runs on real time, also while the game is slowed or halted.
    bool realTime = false;

    Vec2 lifetime{1, 1};
    Vec2 speed{1, 1};
    float speedMultiplier = 1;
    /// Degrees from the y axis; 180 is all round.
    float spread = 25;
    /// Particles start this far from the object at most.
    float radius = 0;
    /// The share of its parent's velocity that a particle starts with.
    float inheritVelocity = 0;
    /// A multiple of real gravity; below 0 they rise.
    float gravity = 0;
    /// The share of their speed that they lose in a second.
    float drag = 0;
    /// Degrees a second, either way.
    float spin = 0;

    Vec2 size{0.2f, 0.2f};
    Color startColor;
    /// Each particle also takes one of these.
    std::vector<Color> palette;
    /// Factors spread evenly over a particle's life.
    std::vector<float> sizeOverLife;
    std::vector<Color> colorOverLife;

    std::shared_ptr<Mesh> mesh;
    /// A soft dot when there is neither a mesh nor a texture.
    std::shared_ptr<Texture> texture;
    bool additive = false;
    /// Draws a sprite as a streak as long as the way that it flies in this many seconds.
    float stretch = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        Vec3 spinAxis;
        Color color;
        float size = 0;
        float angle = 0;
        float spin = 0;
        float age = 0;
        float lifetime = 0;
    };

    void OnLateFrame() override;
    void Restart();
    /// An idle system skips the work while its carrier has not moved.
    void TrackCarrier(float seconds, bool isIdle);
    /// The object whose motion the particles take on: the nearest ancestor that has no particle system itself.
    const Object& Carrier();
    void Move(float seconds);
    void EmitFor(float seconds);
    void Emit();
    float SizeOf(const Particle& particle) const;
    Color ColorOf(const Particle& particle) const;
    void SubmitMeshes(DrawQueue& queue) const;
    void SubmitSprites(DrawQueue& queue) const;

    /// Numbered by the order in which the application makes its systems, which a scene repeats in every application.
    static RandomStream NextStream();

    std::vector<Particle> particles;
    Bounds bounds;
    RandomStream random = NextStream();
    std::optional<Vec3> lastCarrierPosition;
    /// Found again whenever the hierarchy has changed.
    Ref<Object> carrier;
    std::uint64_t carrierHierarchy = 0;
    /// The version of the carrier's transform when its position was last taken.
    std::uint32_t trackedVersion = 0;
    Vec3 carrierVelocity;
    float elapsed = 0;
    /// Particles that are due but not yet emitted.
    float owed = 0;
    bool isPlaying = false;
    bool isEmitting = false;
};

}  // namespace engine
