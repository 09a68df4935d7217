/*
 * Wraps loading and unloading of scenes so that a coroutine can await them. The constructors start
 * the operation, and awaiting polls it once a frame, raising progress on the way.
 */
#include "core/host/scene_waits.h"

#include "core/log.h"
#include "engine/math/scalar.h"

namespace Halvenir {

AsyncOperationYieldInstruction::AsyncOperationYieldInstruction(std::shared_ptr<engine::SceneOperation> operation)
    : asyncOperation(std::move(operation)) {
    if (!asyncOperation)
        Log::Error("AsyncOperation that is assigned in the constructor is null. This is not supported.");
}

bool AsyncOperationYieldInstruction::KeepWaiting() {
    if (!asyncOperation) {
        Log::Error("AsyncOperation has to be set in the constructor of the AsyncOperationYieldInstruction.");
        return false;
    }
    // Compared with the last reported value, which starts at 0, so progress that has not moved
    // raises nothing. This comes before the check for the end, so the final change is still
    // reported.
    if (!engine::Approximately(Progress(), lastCheckedProgress)) {
        lastCheckedProgress = Progress();
        ProgressChangedTo.Raise(lastCheckedProgress);
    }
    return !asyncOperation->IsDone();
}

// An operation that is already done ends the wait without a frame passing. The routine uses this
// object, which must outlive the wait.
engine::Routine AsyncOperationYieldInstruction::operator co_await() {
    while (KeepWaiting()) co_await engine::NextFrame();
}

WaitForSceneLoad::WaitForSceneLoad(std::string_view sceneName, engine::LoadMode loadMode)
    : AsyncOperationYieldInstruction(
          engine::Scenes::Exists(sceneName) ? engine::Scenes::LoadAsync(std::string(sceneName), loadMode) : nullptr) {}

WaitForSceneUnload::WaitForSceneUnload(std::string_view sceneName)
    : WaitForSceneUnload(engine::Scenes::Find(sceneName)) {}

WaitForSceneUnload::WaitForSceneUnload(engine::Ref<engine::Scene> scene)
    : AsyncOperationYieldInstruction(scene ? engine::Scenes::UnloadAsync(scene) : nullptr) {}

}  // namespace Halvenir
