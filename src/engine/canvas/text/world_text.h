#pragma once

#include "engine/canvas/text/text.h"

namespace engine {

class Atlas;
class Camera;
class Painter;

/// A text that stands in the world without a canvas, aligned on its object's position and read from behind, looking
/// along the object's z axis. A hundred units of its size make a metre.
class WorldText final : public Text {
public:
    static void Describe(Type<WorldText>& type);

    WorldText();

    void PaintFor(const Camera& camera, Painter& painter, Atlas& atlas) const;

private:
    /// It has no rectangle.
    void OnAttach() override { GetFont(); }
    void OnEnable() override;
    void OnDisable() override;

    bool facesCamera = false;
    /// Shows through whatever stands in front.
    bool isOnTop = false;
    /// When above 0, it looks as large from anywhere as it would from this many metres.
    float apparentDistance = 0;
};

/// A number that pops up at a point of the world, rises and fades, in real time. The component of a template keeps
/// the pool of its copies; its object needs a `WorldText`.
class DamageNumber final : public Component {
public:
    static void Describe(Type<DamageNumber>& type);

    int PoolSize() const { return poolSize; }
    /// Shows the rounded value on a free copy, or on the oldest when the whole pool is showing.
    Ref<DamageNumber> Spawn(const Vec3& point, float value, const Color& color);

private:
    void OnFrame() override;

    Ref<DamageNumber> TakeFromPool();
    void Pose();

    int poolSize = 16;
    float duration = 1.1f;
    /// Metres.
    float rise = 1.6f;
    /// The most that it drifts to a side, in metres.
    float spread = 0.8f;

    /// The one that was spawned last stands last.
    std::vector<Ref<DamageNumber>> pool;
    Vec3 start;
    Vec3 travel;
    float age = 0;
};

}  // namespace engine
