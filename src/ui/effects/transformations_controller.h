#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace engine {
class Rectangle;
}

namespace Halvenir::Effects::Internal {

/// Lets several effectors move, scale and turn one object at once: late in each frame it writes the object's rest pose
/// plus all their contributions. When something else moves the object, that place becomes the rest position.
class TransformationsController final : public engine::Component {
public:
    /// The object's controller, added and initialised if it has none.
    static engine::Ref<TransformationsController> Of(engine::Object& object);

    /// Gives an effector the number under which it contributes. `currentId` is the one that it already has, if any.
    int Register(int currentId = 0);
    void Unregister(int id);

    void UpdatePosition(int id, const engine::Vec3& offset);
    void UpdateRelativeScale(int id, const engine::Vec3& factor);
    void UpdateRotation(int id, const engine::Quat& rotation);
    /// Stands in for the rest scale from now on.
    void SetAbsoluteScale(const engine::Vec3& scale);

    /// Takes the object's present pose as its rest pose.
    void FullRecache();
    void Reparent(engine::Ref<engine::Object> newParent);

    /// On a canvas, the anchored position.
    engine::Vec3 LocalPosition() const;
    void SetLocalPosition(const engine::Vec3& position);

private:
    void OnLateFrame() override;

    void RecachePosition() { defaultLocalPosition = lastAssignedPosition = LocalPosition(); }
    void Write();

    engine::Ref<engine::Rectangle> rectangle;
    engine::Vec3 defaultLocalPosition;
    engine::Quat defaultRotation;
    engine::Vec3 defaultScale{1};
    engine::Vec3 lastAssignedPosition;
    std::optional<engine::Vec3> absoluteScale;
    engine::OrderedMap<int, engine::Vec3> positionDeltas;
    engine::OrderedMap<int, engine::Vec3> relativeScales;
    engine::OrderedMap<int, engine::Quat> rotationDeltas;
    int nextId = 1;
    bool isInitialized = false;
    bool positionDirty = false;
    bool rotationDirty = false;
    bool scaleDirty = false;
};

}  // namespace Halvenir::Effects::Internal
