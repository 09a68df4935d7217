/*
 * Moves the object from where it stood at Enable to the target, frame by frame, and disables
 * itself on arrival.
 */
#include "game/vehicles/hazards/projectile.h"

#include "engine/runtime/time.h"

void Projectile::Describe(engine::Type<Projectile>& type) {
    type.Field("speed", &Projectile::speed);
    type.Field("arcHeight", &Projectile::arcHeight);
}

void Projectile::Enable(const engine::Vec3& target) {
    progress = 0;
    startPosition = Owner().Position();
    targetPos = target;
    SetEnabled(true);
}

void Projectile::OnFrame() {
    if (progress < 1) {
        const float distance = engine::Distance(startPosition, targetPos);
        // Dividing by the distance turns metres into a share of the way. A target at the start
        // counts as reached at once.
        progress = distance > 0 ? engine::Clamp01(progress + engine::Time::Delta() * speed / distance) : 1;
        // The factor 4 makes the peak exactly `arcHeight`: halfway 4 * 0.5 * 0.5 is 1, and a
        // quarter of the way gives 0.75.
        const float height = arcHeight * 4 * progress * (1 - progress);
        Owner().SetPosition(engine::Lerp(startPosition, targetPos, progress) + engine::Axis::Up * height);
    }
    if (progress >= 1) Disable();
}
