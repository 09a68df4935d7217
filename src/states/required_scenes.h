#pragma once

#include <string>
#include <vector>

#include "core/host/semaphore.h"
#include "engine/async/routine.h"
#include "engine/reflection/containers.h"
#include "states/progress.h"

namespace Halvenir::States {

/// A scene that some state has asked for.
struct SceneLoadData {
    static constexpr int DefaultPriority = 100;

    /// Counts the states that need the scene.
    Semaphore semaphore;
    /// Its place in the list that locked it last; lower ones load first.
    int lastAssignedPriority = DefaultPriority;
};

/// The scenes of the states. A state locks those that it needs, and an update makes the loaded scenes match the locks.
/// Scenes that no state ever named are left alone.
class RequiredScenes : public engine::Tracked {
public:
    enum class Memory { Keep, Release };

    explicit RequiredScenes(OperationsProgressTracker& progressTracker) : progressTracker(progressTracker) {}

    /// After an update that had something to load.
    engine::Event<> Updated;

    void LockScenes(const std::vector<std::string>& names);
    void LockAllKnown();
    void ReleaseScenes(const std::vector<std::string>& names);

    /// Updates the scenes, and makes the one at that index active. A negative index keeps the active scene.
    engine::Routine LoadNewScenes(std::vector<std::string> names, int activeSceneIndex);
    engine::Routine UpdateScenes(Memory memory, std::string sceneNameToActivate = {});
    /// Gives the objects that were destroyed three frames to go, and lets go of what was kept for them.
    static engine::Routine CleanUpMemory();

private:
    std::vector<std::string> ScenesToUnload() const;
    std::vector<std::string> ScenesToLoad() const;
    engine::Routine Unload(std::vector<std::string> names, std::shared_ptr<CumulativeProgress> progress);
    engine::Routine Load(std::vector<std::string> names, std::string sceneNameToActivate,
                         std::shared_ptr<CumulativeProgress> progress);

    OperationsProgressTracker& progressTracker;
    engine::OrderedMap<std::string, SceneLoadData> scenes;
};

/// Starts the routine on the host, which logs its exception, and waits for its end, for at least one frame.
engine::Routine RunOnHost(engine::Routine routine);

}  // namespace Halvenir::States
