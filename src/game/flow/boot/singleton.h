#pragma once

#include "engine/scene/component.h"

/// The base of a component of which there is one at a time. A later one removes itself.
template <class T>
class Singleton : public engine::Component {
public:
    static inline engine::Ref<T> Instance;

protected:
    /// An override calls this first.
    void OnCreate() override {
        if (!Instance) {
            Instance = static_cast<T*>(this);
        } else if (Instance.Get() != this) {
            Destroy();
        }
    }
};
