#pragma once

#include "engine/scene/component.h"

/// Flies its object to a point in an arc. It is enabled only while in flight.
class Projectile : public engine::Component {
public:
    static void Describe(engine::Type<Projectile>& type);

    void Enable(const engine::Vec3& target);
    /// Leaves the object where it is.
    void Disable() { SetEnabled(false); }

private:
    void OnFrame() override;

    /// Metres a second along the straight line.
    float speed = 0.4f;
    /// Metres above that line at its middle.
    float arcHeight = 0;

    engine::Vec3 startPosition;
    engine::Vec3 targetPos;
    float progress = 1;
};
