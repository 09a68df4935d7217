#include "core/utility/native_proxy_utility.h"

#include "engine/scene/scenes.h"

namespace Halvenir::Native {

engine::Ref<engine::Object> NativeProxyUtility::NativeProxyParent() {
    static engine::Ref<engine::Object> parent;
    if (!parent) {
        parent = engine::Object::Create("NativeProxyParent");
        engine::Scenes::KeepAcrossLoads(*parent);
    }
    return parent;
}

}  // namespace Halvenir::Native
