#pragma once

#include <vector>

#include "engine/scene/object.h"

/// Where some objects stood in their parents, so that they can be put back after they were knocked about.
class StoredPoses {
public:
    void Remember(engine::Ref<engine::Object> object) {
        if (object) poses.push_back({object, object->LocalPosition(), object->LocalRotation()});
    }

    void Restore() const {
        for (const auto& [object, position, rotation] : poses) {
            if (object) object->SetLocalPose(position, rotation);
        }
    }

private:
    struct Pose {
        engine::Ref<engine::Object> object;
        engine::Vec3 position;
        engine::Quat rotation;
    };

    std::vector<Pose> poses;
};
