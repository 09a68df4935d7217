/*
 * Combines the contributions of several effectors into one pose and writes it to the object. The
 * update methods store a value per id and raise a dirty flag; the late frame step first looks for
 * moves made by others and then writes what is dirty. Position adds offsets to the rest position,
 * scale multiplies factors, and rotation chains turns. The rest pose has to be cached before
 * contributions are applied, which Of sees to.
 */
#include "ui/effects/transformations_controller.h"

#include "core/log.h"
#include "engine/canvas/rectangle.h"

namespace Halvenir::Effects::Internal {
namespace {

/// A smaller move is taken for rounding, and is overwritten.
constexpr float SmallestForeignMove = 0.05f;

}  // namespace

engine::Ref<TransformationsController> TransformationsController::Of(engine::Object& object) {
    engine::Ref<TransformationsController> controller = object.Get<TransformationsController>();
    if (!controller) controller = object.Add<TransformationsController>();
    // The flag covers a controller that was already on the object but not yet set up. The
    // rectangle must be assigned before FullRecache, because LocalPosition chooses its source by
    // it.
    if (!std::exchange(controller->isInitialized, true)) {
        controller->rectangle = object.Get<engine::Rectangle>();
        controller->FullRecache();
    }
    return controller;
}

int TransformationsController::Register(int currentId) {
    // The counter starts at 1 and is raised before use, so the first id is 2. An effector's
    // initial 0 is therefore not given out and stands for "no id yet".
    if (!positionDeltas.Contains(currentId)) return ++nextId;
    Log::Error("The transform effect is already registered. This may be a bug");
    return currentId;
}

void TransformationsController::Unregister(int id) {
    positionDeltas.Remove(id);
    relativeScales.Remove(id);
    rotationDeltas.Remove(id);
}

void TransformationsController::UpdatePosition(int id, const engine::Vec3& offset) {
    // Replaces the earlier offset of this id instead of adding to it, so an effector passes its
    // whole offset each time. The object itself moves at the next write.
    positionDeltas[id] = offset;
    positionDirty = true;
}

void TransformationsController::UpdateRelativeScale(int id, const engine::Vec3& factor) {
    relativeScales[id] = factor;
    scaleDirty = true;
}

void TransformationsController::UpdateRotation(int id, const engine::Quat& rotation) {
    rotationDeltas[id] = rotation;
    rotationDirty = true;
}

void TransformationsController::SetAbsoluteScale(const engine::Vec3& scale) {
    absoluteScale = scale;
    scaleDirty = true;
}

void TransformationsController::FullRecache() {
    // Reads the object as it stands. Contributions that are applied at this moment would become
    // part of the rest pose and then be added again.
    RecachePosition();
    defaultRotation = Owner().LocalRotation();
    defaultScale = Owner().LocalScale();
}

void TransformationsController::Reparent(engine::Ref<engine::Object> newParent) {
    // The rest position and rotation are put back before the parent changes, so that FullRecache
    // does not take effector offsets for part of the new rest pose.
    SetLocalPosition(defaultLocalPosition);
    Owner().SetLocalRotation(defaultRotation);
    Owner().SetParent(newParent);
    FullRecache();
    Write();
    positionDirty = rotationDirty = true;
}

engine::Vec3 TransformationsController::LocalPosition() const {
    const engine::Vec3& position = Owner().LocalPosition();
    // The anchored position has just two axes, so z comes from the object; SetLocalPosition splits
    // a position in the same way.
    return rectangle ? engine::Vec3(rectangle->AnchoredPosition(), position.z) : position;
}

void TransformationsController::SetLocalPosition(const engine::Vec3& position) {
    if (!rectangle) return Owner().SetLocalPosition(position);
    if (position.z != Owner().LocalPosition().z) {
        Owner().SetLocalPosition({engine::Vec2(Owner().LocalPosition()), position.z});
    }
    rectangle->SetAnchoredPosition(engine::Vec2(position));
}

void TransformationsController::OnLateFrame() {
    const engine::Vec3 moved = glm::abs(LocalPosition() - lastAssignedPosition);
    // Must run before Write, which would overwrite the foreign move. With rest 10 and offset 5 the
    // object was put at 15; if something moves it to 30, then 30 becomes the rest position and the
    // next write gives 35.
    if (std::max({moved.x, moved.y, moved.z}) >= SmallestForeignMove) RecachePosition();
    Write();
}

void TransformationsController::Write() {
    if (std::exchange(positionDirty, false)) {
        engine::Vec3 position = defaultLocalPosition;
        for (const auto& [id, offset] : positionDeltas) position += offset;
        SetLocalPosition(position);
        // Reads the position back rather than keeping the computed one, so a difference introduced
        // by the setter is not mistaken for a foreign move.
        lastAssignedPosition = LocalPosition();
    }
    if (std::exchange(scaleDirty, false)) {
        // Starts from the absolute scale if one was set, else from the rest scale. A start of 2
        // with factors 1.5 and 0.5 gives 1.5.
        engine::Vec3 scale = absoluteScale.value_or(defaultScale);
        for (const auto& [id, factor] : relativeScales) scale *= factor;
        Owner().SetLocalScale(scale);
    }
    if (std::exchange(rotationDirty, false)) {
        engine::Quat rotation = defaultRotation;
        // Turns do not commute, so the map's order affects the result; an ordered map keeps it
        // steady between writes.
        for (const auto& [id, turn] : rotationDeltas) rotation *= turn;
        Owner().SetLocalRotation(rotation);
    }
}

}  // namespace Halvenir::Effects::Internal
