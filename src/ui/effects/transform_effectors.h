#pragma once

#include "ui/effects/effector.h"

namespace Halvenir::Effects {

namespace Internal {
class TransformationsController;
}

/// The base of effectors that move, turn or scale. They hand their part to the object's controller, which sums them.
class TransformEffector : public Effector {
protected:
    void ContributePosition(const engine::Vec3& offset);
    void ContributeRotation(const engine::Quat& rotation);
    void ContributeScale(const engine::Vec3& scale, bool isRelative);

private:
    void Register();

    engine::Ref<Internal::TransformationsController> controller;
    int transformationId = 0;
};

/// Turns its object, by any angle.
class RotateEffector final : public WithData<Internal::RotateEffectorData, TransformEffector> {
public:
    void Reset() override { RebuildControlPoints(); }

private:
    void OnDataAssigned() override { RebuildControlPoints(); }
    void ProcessPlayForward(float t, bool transition) override;
    void RebuildControlPoints();

    std::vector<engine::Quat> controlPoints;
};

/// Scales its object.
class ScaleEffector final : public WithData<Internal::ScaleEffectorData, TransformEffector> {
public:
    void Reset() override { ProcessPlayForward(0, false); }

private:
    void ProcessPlayForward(float t, bool transition) override;
};

/// Jolts its object about, less and less.
class ShakeEffector final : public WithData<Internal::ShakeEffectorData, TransformEffector> {
public:
    void Reset() override;

private:
    void ProcessPlayForward(float t, bool transition) override;
    void ProcessPlayReversed(float t, bool transition) override;
    void Show(float octaveProgress);
    void StartOctave(float progress);
    void ComeToRest();

    int currentOctave = 0;
    engine::Vec3 lastPositionOnSphere;
    engine::Vec3 lastRotationSigns;
    engine::Vec3 positionOrigin;
    engine::Vec3 positionTarget;
    engine::Quat rotationOrigin;
    engine::Quat rotationTarget;
};

/// Slides its object in to its rest position, in a transition or from off screen; otherwise out to an offset.
class SlideEffector final : public WithData<Internal::SlideEffectorData, TransformEffector> {
public:
    void Reset() override { ContributePosition(origin); }

private:
    void ProcessPlayForward(float t, bool transition) override;
    engine::Vec3 OffScreenOrigin() const;

    engine::Vec3 origin;
    bool isCalculated = false;
};

}  // namespace Halvenir::Effects
