/*
 * Hands out copies of a window and takes them back, with one pool to an origin. A request finds or
 * makes the pool, whose hooks then give the copy a free key and register it with the UI service. A
 * returned copy is switched off and parked under the pool's object, while releasing an origin
 * takes its whole pool apart.
 */
#include "ui/windows/window_pools.h"

#include <algorithm>

#include "core/core.h"
#include "engine/canvas/rectangle.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "ui/windows/ui_service.h"

namespace Halvenir::UI {

WindowPool::WindowPool(Window& originWindow, engine::Ref<engine::Object> poolParent)
    : originWindow(&originWindow), poolParent(poolParent) {
    originWindow.Owner().SetParent(poolParent, engine::Keep::LocalPose);
}

bool WindowPool::IsPoolOf(const Window& window) const {
    return originWindow == &window || std::find(InUse().begin(), InUse().end(), &window) != InUse().end();
}

void WindowPool::RemovePool() {
    while (!InUse().empty()) {
        // Held by value, because Release changes the list that back() refers into.
        const engine::Ref<Window> instance = InUse().back();
        // An instance that is already gone has nothing to unregister, but is still released so
        // that the loop can end.
        if (instance) Core::UI()->UnregisterWindow(instance);
        Release(instance);
    }
    // Comes last: the copies released above were moved under this object, and the origin has been
    // there since the constructor, so all go with it.
    if (poolParent) poolParent->Destroy();
}

engine::Ref<Window> WindowPool::CreateElement() {
    const engine::Ref<Window> instance = engine::Instantiate(originWindow, {.parent = poolParent});
    // ReleasePooledWindow tells a copy from an origin by this mark.
    instance->isInstance = true;
    return instance;
}

void WindowPool::DestroyElement(const engine::Ref<Window>& instance) {
    if (instance) instance->Owner().Destroy();
}

void WindowPool::OnObjectTaken(const engine::Ref<Window>& instance) {
    const auto windows = Core::UI();
    // A new copy still has the origin's key, and the key of an old one may have been taken while it was away.
    for (int number = Count(); windows->GetWindow(instance->Key()); ++number) {
        // Built from the origin's key, so numbers do not pile up. With Count() at 1 and "Popup"
        // taken, the copy becomes "Popup1"; if that is taken too, "Popup2".
        instance->SetKeyInternal(originWindow->Key() + std::to_string(number));
    }
    // Registered only now that the loop has found a key no other window answers to.
    windows->RegisterWindow(instance);
    instance->Owner().SetLocalScale(originWindow->Owner().LocalScale());
    engine::Rectangle::Of(instance->Owner())->SetMargins({});
}

void WindowPool::OnObjectReturned(const engine::Ref<Window>& instance) {
    if (!instance || !poolParent) return;
    instance->Owner().SetActive(false);
    instance->Owner().SetParent(poolParent, engine::Keep::LocalPose);
}

void WindowsPools::Initialize() {
    poolsParent = engine::Object::Create(PoolsParentName);
    poolsParent->SetActive(false);
    engine::Scenes::KeepAcrossLoads(*poolsParent);
}

void WindowsPools::Deinitialize() {
    if (poolsParent) poolsParent->Destroy();
    pools.clear();
}

std::shared_ptr<WindowPool> WindowsPools::GetWindowPool(const Window& window) const {
    const auto found = std::ranges::find_if(pools, [&](const auto& pool) { return pool->IsPoolOf(window); });
    return found == pools.end() ? nullptr : *found;
}

WindowPool& WindowsPools::GetOrCreateWindowPool(Window& window) {
    // A copy in use finds its origin's pool here, so asking with a copy yields another copy of the
    // same origin.
    if (const auto pool = GetWindowPool(window)) return *pool;
    const auto poolParent = engine::Object::Create(window.Name() + " Pool", poolsParent);
    return *pools.emplace_back(std::make_shared<WindowPool>(window, poolParent));
}

engine::Ref<Window> WindowsPools::GetPooledWindowInstance(Window& originWindow) {
    return GetOrCreateWindowPool(originWindow).Get();
}

void WindowsPools::ReleasePooledWindow(Window& window) {
    // The shared pointer keeps the pool alive when it is erased from the list below, before
    // RemovePool runs on it.
    const std::shared_ptr<WindowPool> pool = GetWindowPool(window);
    if (!pool) return;
    if (window.IsInstance()) {
        pool->Release(&window);
    } else {
        // Leaves the list first, so a lookup made while its windows are being unregistered no
        // longer finds this pool.
        std::erase(pools, pool);
        pool->RemovePool();
    }
}

}  // namespace Halvenir::UI
