#include "states/required_scenes.h"

#include <algorithm>

#include "core/core.h"
#include "core/host/frame_hook_host.h"
#include "core/host/scene_waits.h"
#include "core/log.h"
#include "states/window_roles.h"

namespace Halvenir::States {

namespace {

constexpr float UnloadingShare = 0.4f;
constexpr float MemoryShare = 0.2f;
constexpr float LoadingShare = 0.4f;

void ActivateIfLoaded(const std::string& name) {
    if (const auto scene = engine::Scenes::Find(name)) engine::Scenes::SetActive(scene);
}

/// Lets one of several scene operations report its equal share of the progress.
void Follow(AsyncOperationYieldInstruction& operation, CumulativeProgress& progress, std::size_t count) {
    CumulativeProgress* share = progress.StartSubprogress(1.0f / static_cast<float>(count)).get();
    operation.ProgressChangedTo.Add(share, &CumulativeProgress::SetProgress);
}

}  // namespace

engine::Routine RunOnHost(engine::Routine routine) {
    const engine::RoutineHandle started = Core::FrameHookHost()->StartRoutine(std::move(routine));
    co_await engine::NextFrame();
    co_await started;
}

void RequiredScenes::LockScenes(const std::vector<std::string>& names) {
    int priority = 0;
    for (const std::string& name : names) {
        SceneLoadData& scene = scenes[name];
        scene.lastAssignedPriority = priority++;
        scene.semaphore.Raise();
    }
}

void RequiredScenes::LockAllKnown() {
    for (auto& [name, scene] : scenes) scene.semaphore.Raise();
}

void RequiredScenes::ReleaseScenes(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SceneLoadData* scene = scenes.Find(name);
        if (scene && scene->semaphore.IsLocked()) {
            scene->lastAssignedPriority = SceneLoadData::DefaultPriority;
            scene->semaphore.Release();
        } else {
            Log::InfoFormat("Can't release '{0}' scene since it doesn't belong to required scenes in StateService.",
                            name);
        }
    }
}

engine::Routine RequiredScenes::LoadNewScenes(std::vector<std::string> names, int activeSceneIndex) {
    std::string sceneToActivate = engine::Scenes::Active()->Name();
    if (activeSceneIndex >= 0 && activeSceneIndex < std::ssize(names)) {
        sceneToActivate = names[activeSceneIndex];
    } else if (activeSceneIndex >= 0 && !names.empty()) {
        Log::ErrorFormat("The state has no scene at its active scene index {0}.", activeSceneIndex);
    }
    co_await RunOnHost(UpdateScenes(Memory::Keep, sceneToActivate));
    if (sceneToActivate.empty()) engine::Scenes::SetActive(Core::Scene());
}

engine::Routine RequiredScenes::UpdateScenes(Memory memory, std::string sceneNameToActivate) {
    const auto operation = progressTracker.RegisterOperation();

    const std::vector<std::string> unwanted = ScenesToUnload();
    co_await Unload(unwanted, operation->StartSubprogress(UnloadingShare));
    operation->FinishSubprogress();

    if (memory == Memory::Release && !unwanted.empty()) co_await RunOnHost(CleanUpMemory());
    operation->Advance(MemoryShare);

    const std::vector<std::string> wanted = ScenesToLoad();
    co_await Load(wanted, sceneNameToActivate, operation->StartSubprogress(LoadingShare));
    operation->FinishSubprogress();

    if (!wanted.empty()) Updated.Raise();
    progressTracker.UnregisterOperation(*operation);
}

engine::Routine RequiredScenes::CleanUpMemory() {
    co_await engine::NextFrame();
    if (const auto windows = Core::GetService<UI::IWindowRoles>()) windows->CleanUpCanvases();
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

std::vector<std::string> RequiredScenes::ScenesToUnload() const {
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes) {
        const auto loaded = engine::Scenes::Find(name);
        if (scene.semaphore.IsUnlocked() && loaded && loaded != Core::Scene()) names.push_back(name);
    }
    return names;
}

std::vector<std::string> RequiredScenes::ScenesToLoad() const {
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes) {
        if (scene.semaphore.IsLocked() && !engine::Scenes::Find(name)) names.push_back(name);
    }
    std::ranges::stable_sort(names, {},
                             [&](const std::string& name) { return scenes.Find(name)->lastAssignedPriority; });
    return names;
}

engine::Routine RequiredScenes::Unload(std::vector<std::string> names, std::shared_ptr<CumulativeProgress> progress) {
    if (std::ranges::count(names, engine::Scenes::Active()->Name()) > 0) {
        engine::Scenes::SetActive(Core::Scene());
        co_await engine::NextFrame();
    }
    for (const std::string& name : names) {
        // A replacing load may have taken it in the meantime.
        if (!engine::Scenes::Find(name)) continue;
        Log::InfoFormat("Unloading scene '{0}'", name);
        WaitForSceneUnload unload(name);
        Follow(unload, *progress, names.size());
        co_await unload;
        progress->FinishSubprogress();
    }
}

engine::Routine RequiredScenes::Load(std::vector<std::string> names, std::string sceneNameToActivate,
                                     std::shared_ptr<CumulativeProgress> progress) {
    ActivateIfLoaded(sceneNameToActivate);
    for (const std::string& name : names) {
        if (name.empty()) {
            Log::Warning("Core is unable to load the scene since its name is empty.");
            continue;
        }
        Log::InfoFormat("Loading scene '{0}' additively.", name);
        WaitForSceneLoad load(name, engine::LoadMode::Additive);
        Follow(load, *progress, names.size());
        co_await load;
        if (name == sceneNameToActivate) ActivateIfLoaded(name);
        progress->FinishSubprogress();
    }
}

}  // namespace Halvenir::States
