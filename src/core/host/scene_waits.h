#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/scenes.h"

namespace Halvenir {

/// Lets a coroutine wait for a scene operation and hear of its progress:
///
///     WaitForSceneLoad load("Game", engine::LoadMode::Additive);
///     load.ProgressChangedTo.Add(this, &Loader::OnProgress);
///     co_await load;
class AsyncOperationYieldInstruction {
public:
    engine::Event<float> ProgressChangedTo;

    float Progress() const { return asyncOperation ? asyncOperation->Progress() : 0.0f; }

    /// Reports progress, and says whether the operation is still running.
    bool KeepWaiting();

    engine::Routine operator co_await();

protected:
    explicit AsyncOperationYieldInstruction(std::shared_ptr<engine::SceneOperation> operation);

private:
    std::shared_ptr<engine::SceneOperation> asyncOperation;
    float lastCheckedProgress = 0.0f;
};

/// Begins to load a scene. For one that does not exist, logs an error and waits for nothing.
class WaitForSceneLoad : public AsyncOperationYieldInstruction {
public:
    WaitForSceneLoad(std::string_view sceneName, engine::LoadMode loadMode);
};

/// Begins to unload a scene. For one that is not loaded, logs an error and waits for nothing.
class WaitForSceneUnload : public AsyncOperationYieldInstruction {
public:
    explicit WaitForSceneUnload(std::string_view sceneName);
    explicit WaitForSceneUnload(engine::Ref<engine::Scene> scene);
};

}  // namespace Halvenir
