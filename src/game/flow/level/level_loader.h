#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Scene;
}

/// Swaps one level for the next, and remembers where to resume after a restart. A level is an environment scene and a
/// template, which is instantiated into the loader's own scene. Loads never overlap: the latest request waits.
class LevelLoader : public engine::Component {
public:
    /// Where a new player starts. The level before it is for practice.
    static constexpr int FirstLevel = 1;

    static void Describe(engine::Type<LevelLoader>& type);

    static inline engine::Ref<LevelLoader> Instance;

    void LoadCurrentLevel() { LoadLevel(currentLvlID); }
    void ReloadLevel() { LoadCurrentLevel(); }
    void LoadNextLevel() { LoadLevel(currentLvlID + 1); }
    /// Past the end of the main list it loads the last level.
    void LoadLevel(int index);
    /// An identifier that is not in the main list is logged and loads nothing.
    void LoadLevel(const std::string& id);
    /// Leaves the environment and `currentLvlID` as they are.
    void LoadLevel_Special(const std::string& id);

    void LoadData();
    void SaveData();
    /// Makes a restart resume at the level after this one, which has been won but is still on screen.
    void SaveWin();

    int GetCurrLevelID() const { return currentLvlID; }
    /// The furthest level of the main list that the player has reached, which a replay of an earlier one leaves as it
    /// is.
    int GetFurthestLevelID() const { return furthestLvlID; }
    /// Counted from 1, with at least two digits.
    std::string GetLevelNumber() const;
    /// From a request until the loading window is told to hide, which is longer than `isDuringLoading`.
    bool IsBusy() const { return load.IsRunning(); }
    bool IsDuringLoading() const { return isDuringLoading; }

private:
    /// Without an index it is a special level.
    struct Request {
        std::string id;
        std::optional<int> index;
    };

    void OnCreate() override;
    void OnFirstFrame() override;
    void Submit(Request request);
    /// Where a restart resumes, and how far the player has come, on disk at once.
    void StoreIndices(int resumeAt);
    engine::Routine ServeRequests();
    /// The level to load after a level failed: the last that loaded, or else the first.
    std::optional<Request> FallbackFor(const std::set<std::string>& failed) const;
    /// What went wrong, when the level could not be made.
    engine::Task<std::optional<std::string>> IELoadLevel(Request request);
    engine::Routine LoadEnvironment(std::string path);
    /// What went wrong, if anything.
    std::optional<std::string> CreateLevel(const std::string& id);

    /// The index in the main list.
    int currentLvlID = FirstLevel;
    int furthestLvlID = FirstLevel;
    engine::Ref<engine::Object> currentLvlObj;
    /// While the old level goes and the new one comes.
    bool isDuringLoading = false;
    std::optional<Request> pending;
    engine::RoutineHandle load;
    engine::Ref<engine::Scene> environment;
    bool isFirstRun = true;
    /// The index of the last level of the main list that loaded in this run.
    std::optional<int> lastLoaded;
};
