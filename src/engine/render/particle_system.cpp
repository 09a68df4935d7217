/*
 * Simulates particles on the CPU and hands them to the draw queue. `Restart` opens an emission;
 * each late frame then ages and moves the living particles, emits new ones and notes when none are
 * left, and `Submit` draws the list as it stands. `Move` rebuilds the bounds from the survivors
 * and `Emit` widens them, so the two must run in that order for the view test to hold. Starting,
 * stopping and clearing walk the object's whole subtree, while the simulation of a system touches
 * only its own list.
 */
#include "engine/render/particle_system.h"

#include "engine/content/content_node.h"
#include "engine/render/frame/draw_queue.h"
#include "engine/render/render_system.h"
#include "engine/runtime/application.h"
#include "engine/runtime/time.h"

namespace engine {
namespace {

constexpr float Gravity = 9.81f;
/// The memory of a system is reserved for this many at its start; the packaged effects use about a hundred.
constexpr double MostParticles = 10000;
/// A parent that seems to move faster than this, in metres a second, has been teleported.
constexpr float FastestCarrier = 120;

// Visits an object's own systems before those of its children. The walk does not ask whether a
// system is enabled; `Restart` checks that itself. The action must not add or remove components or
// children, as the loops are still running over those lists.
template <class Action>
void ForEachSystem(const Object& object, Action action) {
    for (const auto& component : object.ComponentList()) {
        if (auto* system = CastTo<ParticleSystem>(component.get())) action(*system);
    }
    for (const auto& child : object.ChildList()) ForEachSystem(*child, action);
}

template <class T>
T AtAge(const std::vector<T>& overLife, float share, T otherwise) {
    if (overLife.empty()) return otherwise;
    // With three entries, a share of 0.75 gives place 1.5, so the result lies halfway between
    // entries 1 and 2. A share of 1 gives place 2, the last entry, where the `std::min` below
    // keeps the next index inside the list.
    const float place = Clamp01(share) * static_cast<float>(overLife.size() - 1);
    const auto before = ToInt<std::size_t>(place);
    return Lerp(overLife[before], overLife[std::min(before + 1, overLife.size() - 1)], place - std::floor(place));
}

}  // namespace

void ParticleSystem::Describe(Type<ParticleSystem>& type) {
    type.Base<Renderer>();
    type.Field("playOnEnable", &ParticleSystem::playOnEnable);
    type.Field("loop", &ParticleSystem::loop);
    type.Field("duration", &ParticleSystem::duration);
    type.Field("burst", &ParticleSystem::burst);
    type.Field("rate", &ParticleSystem::rate);
    type.Field("maxParticles", &ParticleSystem::maxParticles).Attribute(NumberRange{0, MostParticles});
    type.Field("realTime", &ParticleSystem::realTime);
    type.Field("lifetime", &ParticleSystem::lifetime);
    type.Field("speed", &ParticleSystem::speed);
    type.Field("speedMultiplier", &ParticleSystem::speedMultiplier);
    type.Field("spread", &ParticleSystem::spread);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("inheritVelocity", &ParticleSystem::inheritVelocity);
    type.Field("gravity", &ParticleSystem::gravity);
    type.Field("drag", &ParticleSystem::drag);
    type.Field("spin", &ParticleSystem::spin);
    type.Field("size", &ParticleSystem::size);
    type.Field("startColor", &ParticleSystem::startColor);
    type.Field("palette", &ParticleSystem::palette);
    type.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    type.Field("colorOverLife", &ParticleSystem::colorOverLife);
    type.Field("mesh", &ParticleSystem::mesh);
    type.Field("texture", &ParticleSystem::texture);
    type.Field("additive", &ParticleSystem::additive);
    type.Field("stretch", &ParticleSystem::stretch);
    type.Method("Play", &ParticleSystem::Play);
    type.Method("Stop", &ParticleSystem::Stop);
}

// Runs as a member's initialiser, so a system takes its number when it is constructed. The first
// gets 1; 0 is left for systems made without a render system, which then share one seed.
RandomStream ParticleSystem::NextStream() {
    const Ref<RenderSystem> drawing = Application::Get<RenderSystem>();
    return RandomStream(drawing ? ++drawing->particleSystems : 0);
}

void ParticleSystem::Play() {
    ForEachSystem(Owner(), [](ParticleSystem& system) { system.Restart(); });
}

// The particles keep moving after this, since `OnLateFrame` counts a system as idle only once its
// list is empty too.
void ParticleSystem::Stop() {
    ForEachSystem(Owner(), [](ParticleSystem& system) { system.isPlaying = system.isEmitting = false; });
}

// Emission is left as it was, so a system that is still emitting fills up again.
void ParticleSystem::Clear() {
    ForEachSystem(Owner(), [](ParticleSystem& system) { system.particles.clear(); });
}

bool ParticleSystem::IsPlaying() const {
    bool isAnyPlaying = false;
    ForEachSystem(Owner(), [&](const ParticleSystem& system) { isAnyPlaying |= system.isPlaying; });
    return isAnyPlaying;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Restart();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    particles.clear();
    // Without this, the first frame after enabling again would take the whole way moved in the
    // meantime for one frame's motion. With no last position, the velocity comes out as zero.
    lastCarrierPosition.reset();
    isPlaying = isEmitting = false;
}

void ParticleSystem::Restart() {
    // A loop that was stopped no longer emits, so it passes this test and starts anew. Particles
    // from an earlier run stay in the list.
    if (!IsActiveAndEnabled() || (loop && isEmitting)) return;
    isPlaying = isEmitting = true;
    elapsed = 0;
    // Room for the most that may live at once, so that the list does not grow in the middle of a crash.
    particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    // The burst waits for the late hook: whoever plays an effect often places it only afterwards.
    owed = static_cast<float>(burst);
}

void ParticleSystem::OnLateFrame() {
    const float seconds = realTime ? Time::RealDelta() : Time::Delta();
    const bool isIdle = !isPlaying && particles.empty();
    // This comes before the idle return, so that a system played after a rest already knows how
    // fast its carrier moves.
    if (inheritVelocity != 0) TrackCarrier(seconds, isIdle);
    if (isIdle) return;

    // Moving comes before emitting, so new particles are first drawn where they were born and
    // begin to age in the next frame.
    Move(seconds);
    if (isEmitting) EmitFor(seconds);
    if (!isEmitting && particles.empty()) isPlaying = false;
}

void ParticleSystem::TrackCarrier(float seconds, bool isIdle) {
    // An idle system reads no velocity. While the hierarchy keeps its carrier and that stands where it was last seen,
    // it only has to know that it stood still, which gives the velocity that the next emission would have found.
    const Object* held = carrierHierarchy == Object::HierarchyVersion() ? carrier.Get() : nullptr;
    if (isIdle && held && lastCarrierPosition && held->TransformVersion() == trackedVersion) {
        if (seconds > 0) carrierVelocity = Vec3();
        return;
    }
    const Object& tracked = Carrier();
    const Vec3 position = tracked.Position();
    // A halted clock gives 0 seconds, by which nothing can be divided; the last velocity then
    // stays.
    if (seconds > 0) {
        const Vec3 velocity = (position - lastCarrierPosition.value_or(position)) / seconds;
        // At 60 frames a second, a jump of 3 metres makes 180 metres a second and counts as no
        // motion, while 1 metre makes 60 and is kept.
        carrierVelocity = Length(velocity) < FastestCarrier ? velocity : Vec3();
    }
    lastCarrierPosition = position;
    trackedVersion = tracked.TransformVersion();
}

// The climb starts at the owner and ends at the root at the latest, even if that has a system
// itself, so there is always a carrier. The result is kept until the hierarchy's version changes
// or the carrier is gone.
const Object& ParticleSystem::Carrier() {
    if (carrier && carrierHierarchy == Object::HierarchyVersion()) return *carrier;
    // An effect may be moved about on what carries it, so its own systems do not count.
    carrier = &Owner();
    while (carrier->Parent() && carrier->Get<ParticleSystem>()) carrier = carrier->Parent();
    carrierHierarchy = Object::HierarchyVersion();
    return *carrier;
}

void ParticleSystem::Move(float seconds) {
    // Those that this step would bring to their end go first, so each particle that is left stays
    // younger than its lifetime.
    std::erase_if(particles, [&](const Particle& particle) { return particle.age + seconds >= particle.lifetime; });
    bounds = {};
    for (Particle& particle : particles) {
        particle.age += seconds;
        particle.velocity.y -= gravity * Gravity * seconds;
        // The floor of 0 keeps a strong drag from turning a particle round: a drag of 5 over 0.25
        // seconds would otherwise give a factor of -0.25.
        particle.velocity *= std::max(0.0f, 1 - drag * seconds);
        particle.position += particle.velocity * seconds;
        particle.angle += particle.spin * seconds;
        bounds.Include(particle.position);
    }
}

void ParticleSystem::EmitFor(float seconds) {
    // Only the part of the frame that lies within the duration counts: with 0.01 seconds left of a
    // 0.02 second frame, a rate of 50 adds 0.5. A duration of 0 adds nothing, and the burst alone
    // is emitted.
    owed += std::max(rate, 0.0f) * (loop ? seconds : Clamp(duration - elapsed, 0, seconds));
    // This is negative when the limit has been lowered below the present count; the loop then does
    // not run.
    const int due = std::min(FloorToInt(owed), maxParticles - ParticleCount());
    for (int i = 0; i < due; ++i) Emit();
    // Only the fraction is carried over, so a rate of 30 at 60 frames a second emits in every
    // second frame. Whole particles for which there was no room are dropped, not put off.
    owed -= std::floor(owed);

    elapsed += seconds;
    isEmitting = loop || elapsed < duration;
}

// All draws come from one stream, so adding, removing or reordering one changes the look of
// everything emitted after it.
void ParticleSystem::Emit() {
    const auto draw = [&](Vec2 range) { return random.Range(range.x, range.y); };
    // Drawing the cosine, not the angle, spreads the directions evenly over the cap of the sphere;
    // even angles would crowd around the axis. A spread of 60 draws from 0.5 to 1, one of 180 from
    // -1 to 1.
    const float rise = draw({std::cos(ToRadians(Clamp(spread, 0, 180))), 1});
    const float around = draw({0, 2 * Pi});
    const float sideways = std::sqrt(std::max(1 - rise * rise, 0.0f));
    const Vec3 direction = Owner().DirectionToWorld({sideways * std::cos(around), rise, sideways * std::sin(around)});

    Particle& particle = particles.emplace_back();
    particle.position = Owner().Position() + random.InsideUnitSphere() * radius;
    particle.velocity = direction * (draw(speed) * speedMultiplier) + carrierVelocity * inheritVelocity;
    particle.spinAxis = random.OnUnitSphere();
    particle.color = startColor;
    if (!palette.empty()) particle.color = startColor * palette[random.Range(0, static_cast<int>(palette.size()))];
    particle.size = draw(size);
    particle.angle = spin == 0 ? 0 : draw({0, 360});
    particle.spin = draw({-spin, spin});
    particle.lifetime = draw(lifetime);
    bounds.Include(particle.position);
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    return particle.size * AtAge(sizeOverLife, particle.age / particle.lifetime, 1.0f);
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    return particle.color * AtAge(colorOverLife, particle.age / particle.lifetime, Colors::White);
}

void ParticleSystem::Submit(DrawQueue& queue) {
    if (particles.empty()) return;
    // The bounds hold only the particles' centres, so they are widened by the greatest size that
    // one can reach: 0.2 with a peak factor of 1.5 gives 0.3 on each side.
    const float margin = std::max(size.x, size.y) * (sizeOverLife.empty() ? 1 : std::ranges::max(sizeOverLife));
    if (!queue.SightOf({bounds.min - margin, bounds.max + margin}, *this).IsInView()) return;
    mesh ? SubmitMeshes(queue) : SubmitSprites(queue);
}

void ParticleSystem::SubmitMeshes(DrawQueue& queue) const {
    const Look shared = CurrentLook();
    for (const Particle& particle : particles) {
        Look look = shared;
        look.tint = shared.tint * ColorOf(particle);
        const Mat4 placement =
            Compose(particle.position, AngleAxis(particle.angle, particle.spinAxis), Vec3(SizeOf(particle)));
        queue.Add(*mesh, placement, look, {SeenBy::Camera});
    }
}

void ParticleSystem::SubmitSprites(DrawQueue& queue) const {
    const Look look = CurrentLook();
    const Brush brush{texture ? texture.get() : &queue.SoftDot(), std::nullopt, additive};
    const Object& eye = queue.Eye();
    queue.Paint().BeginGroup(bounds.Center(), look.BlendedQueue());

    for (const Particle& particle : particles) {
        const float half = SizeOf(particle) / 2;
        const Vec3 toEye = Normalize(eye.Position() - particle.position);
        // The carrier's velocity is taken off, so that particles riding along with it do not
        // streak. Half the length goes each way from the centre: 20 metres a second across the
        // view with a stretch of 0.1 makes a streak 2 metres long.
        const Vec3 streak = ProjectOnPlane(particle.velocity - carrierVelocity, toEye) * (stretch / 2);
        // A streak shorter than the sprite would squash it, so slow particles keep their square
        // shape and their spin.
        const bool isStreak = Length(streak) > half;
        const Vec3 up = isStreak ? streak : AngleAxis(particle.angle, eye.Forward()) * eye.Up() * half;
        // Being normalised first, the width does not depend on the length of the streak.
        const Vec3 right = Normalize(Cross(toEye, up)) * half;

        const PackedColor color = look.paint * look.tint * ColorOf(particle);
        const PaintVertex quad[] = {{particle.position - right + up, {0, 0}, color},
                                    {particle.position + right + up, {1, 0}, color},
                                    {particle.position + right - up, {1, 1}, color},
                                    {particle.position - right - up, {0, 1}, color}};
        queue.Paint().PaintQuads(brush, quad);
    }
}

}  // namespace engine
