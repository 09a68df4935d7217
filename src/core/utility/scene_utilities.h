#pragma once

#include "engine/async/waits.h"
#include "engine/scene/object.h"

/// The usual waits by name. They are plain values, so there is nothing to cache.
class Yielders {
public:
    static engine::Seconds Get(float seconds) { return engine::Seconds(seconds); }
    static engine::EndOfFrame EndOfFrame() { return {}; }
    static engine::NextPhysicsStep NextPhysicsStep() { return {}; }
};

namespace Utils {

/// Switches for objects that may be missing.
class SceneObjectUtility {
public:
    static void SetActive(engine::Ref<engine::Object> object, bool isActive) {
        if (object && object->IsActive() != isActive) object->SetActive(isActive);
    }
};

}  // namespace Utils
