#pragma once

#include <memory>
#include <vector>

#include "core/pools/object_pool.h"
#include "ui/windows/window.h"

namespace Halvenir::UI {

/// The copies of one origin. A copy in use is a registered window, whose key is the origin's with a number after it.
class WindowPool final : public BaseObjectPool<engine::Ref<Window>> {
public:
    /// Moves the origin under the pool's object.
    WindowPool(Window& originWindow, engine::Ref<engine::Object> poolParent);

    bool IsPoolOf(const Window& window) const;
    const std::vector<engine::Ref<Window>>& InstancesInUse() const { return InUse(); }
    /// Unregisters the instances in use, the latest first, and destroys them all with the origin.
    void RemovePool();

private:
    engine::Ref<Window> CreateElement() override;
    void DestroyElement(const engine::Ref<Window>& instance) override;
    void OnObjectTaken(const engine::Ref<Window>& instance) override;
    void OnObjectReturned(const engine::Ref<Window>& instance) override;

    engine::Ref<Window> originWindow;
    engine::Ref<engine::Object> poolParent;
};

/// The pools of all origins, below an inactive object that survives scene loads.
class WindowsPools {
public:
    static constexpr const char* PoolsParentName = "CoreWindowsPools";

    void Initialize();
    void Deinitialize();

    /// The pool of an origin or of an instance in use; null for any other window.
    std::shared_ptr<WindowPool> GetWindowPool(const Window& window) const;
    WindowPool& GetOrCreateWindowPool(Window& window);
    /// Registered, but not shown yet.
    engine::Ref<Window> GetPooledWindowInstance(Window& originWindow);
    /// For a window that has left the registry: an instance goes back to its pool, and an origin's pool is removed.
    void ReleasePooledWindow(Window& window);

private:
    engine::Ref<engine::Object> poolsParent;
    std::vector<std::shared_ptr<WindowPool>> pools;
};

}  // namespace Halvenir::UI
