#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace Halvenir::Native {

/// Keeps the objects to which platform code sends its callbacks by name. They survive scene loads.
class NativeProxyUtility {
public:
    template <class T>
    static engine::Ref<T> GetNativeProxy(std::string_view name) {
        for (const auto& receiver : NativeProxyParent()->ChildList()) {
            if (const auto proxy = receiver->Get<T>(); proxy && receiver->Name() == name) return proxy;
        }
        return nullptr;
    }

    /// A new receiver also gets the extra components, and is shown to the initializer before it becomes active.
    template <class T, class... Extra>
    static engine::Ref<T> GetOrAddNativeProxy(std::string_view name, const std::function<void(T&)>& initializer = {}) {
        if (const auto existing = GetNativeProxy<T>(name)) return existing;
        const auto receiver = engine::Object::Create(std::string(name), NativeProxyParent());
        receiver->SetActive(false);
        const engine::Ref<T> proxy = receiver->Add<T>();
        (receiver->Add<Extra>(), ...);
        if (initializer) initializer(*proxy);
        receiver->SetActive(true);
        return proxy;
    }

    /// The name is free at once; the object goes at the frame's end.
    template <class T>
    static void RemoveNativeProxy(std::string_view name) {
        if (const auto proxy = GetNativeProxy<T>(name)) {
            proxy->Owner().SetName({});
            proxy->Owner().Destroy();
        }
    }

private:
    static engine::Ref<engine::Object> NativeProxyParent();
};

}  // namespace Halvenir::Native
