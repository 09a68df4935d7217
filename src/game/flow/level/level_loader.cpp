/*
 * Turns requests for a level into one load at a time. The public load methods look the level up in
 * the catalogue and pass it to Submit, which keeps just the latest request and starts
 * ServeRequests if it is idle. That routine covers the screen, runs IELoadLevel for each request
 * and picks a fallback when one fails. IELoadLevel removes the old level, changes the environment
 * and creates the new level, and it updates and saves the current index only after that has
 * worked.
 */
#include "game/flow/level/level_loader.h"

#include <set>

#include "core/config/config_tools.h"
#include "core/core.h"
#include "core/log.h"
#include "engine/physics/casts.h"
#include "engine/platform/key_value_store.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/boot/screen_hub.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/stored_progress.h"
#include "store/saturating.h"
#include "ui/windows/ui_service.h"

namespace {

/// Game seconds for which the loading window stays up before a load, and after it.
constexpr float PauseBeforeLoad = 1;
constexpr float PauseAfterLoad = 0.1f;

/// Goes on in a pause too: whatever has stopped the game lies under the loading window, out of the player's reach.
engine::RealSeconds AtNormalSpeed(float gameSeconds) {
    // A time scale of 2 turns one game second into half a real one. Scales below 1 count as 1, so
    // the wait never grows and a scale of 0 cannot divide by zero.
    return engine::RealSeconds(gameSeconds / std::max(GameManager::Instance->TimeScaleInit(), 1.0f));
}

const Levels::LevelsConfig& Catalogue() {
    return Levels::LevelsHelper::Instance().Config();
}

void ReportUnknownLevel(const std::string& id) {
    Halvenir::Log::ErrorFormat("Can't find level '{0}'. Check config!", id);
}

/// How far above and below its spawn point a level's start must have ground.
constexpr float GroundSearch = 50;

bool HasGroundAtStart(const engine::Object& level) {
    const auto manager = level.GetInChildren<Managers::LevelManager>();
    // With no manager or no spawn there is no start to test, so the level passes.
    if (!manager || !manager->PlayerSpawn()) return true;
    const engine::Vec3 start = manager->PlayerSpawn()->Position() + engine::Axis::Up * GroundSearch;
    // A spawn at height 10 is searched from 60 down to -40. Starting above the spawn also finds
    // ground that lies slightly higher than the spawn point.
    return engine::Raycast({start, -engine::Axis::Up}, 2 * GroundSearch).has_value();
}

int LastIndex() {
    // An empty catalogue would give -1. Raising it to FirstLevel keeps the upper bound of the
    // stored indices from falling below the lower one.
    return std::max(Catalogue().LevelCount() - 1, LevelLoader::FirstLevel);
}

}  // namespace

void LevelLoader::Describe(engine::Type<LevelLoader>& type) {
    type.Method("ReloadLevel", &LevelLoader::ReloadLevel).Method("LoadNextLevel", &LevelLoader::LoadNextLevel);
}

void LevelLoader::OnCreate() {
    // The first loader keeps the role of Instance; a later one does not replace it.
    if (!Instance) Instance = this;
    LoadData();
}

void LevelLoader::OnFirstFrame() {
    // Must come before the load: with no levels, LoadLevel would clamp its index to -1, and
    // FallbackFor would have nothing to offer.
    if (Catalogue().LevelCount() == 0) {
        return engine::Application::Fail(fmt::format("{0}, at {1}/levels: the game has no level to play",
                                                     Halvenir::Config::ConfigTools::RelativeConfigPath,
                                                     Levels::LevelsConfig::ConfigKey));
    }
    const auto loading = Core::UI()->GetWindow<Halvenir::UI::PredefinedWindows::ILoadingWindow>();
    // The first load runs without the window, because ServeRequests shows it only once isFirstRun
    // is false.
    if (loading && !loading->IsHidden()) loading->Hide();
    LoadCurrentLevel();
}

void LevelLoader::LoadData() {
    // The practice level, once played from the map, is stored as 0; a start goes on with the first level.
    const int stored = StoredProgress::Read(GlobalString::user_lastPlayedLevelIndex, FirstLevel, 0, LastIndex());
    currentLvlID = std::max(stored, FirstLevel);
    // A save from before the furthest level was kept has only the level loaded last. No save holds the practice there.
    furthestLvlID =
        std::max(StoredProgress::Read(GlobalString::user_furthestLevelIndex, currentLvlID, FirstLevel, LastIndex()),
                 currentLvlID);
}

void LevelLoader::SaveData() {
    StoreIndices(currentLvlID);
}

void LevelLoader::SaveWin() {
    const int index = Levels::LevelsHelper::Instance().GetCurrentIndex();
    // With 10 levels, winning index 3 stores 4 and winning index 9 stores 9 again. A negative
    // index stores nothing. currentLvlID stays on the level that is on screen, so LoadNextLevel
    // still counts from there.
    if (index >= 0) StoreIndices(std::min(index + 1, Catalogue().LevelCount() - 1));
}

void LevelLoader::StoreIndices(int resumeAt) {
    // Never goes down: with a furthest level of 7, resuming at 3 leaves it at 7.
    furthestLvlID = std::max(furthestLvlID, resumeAt);
    StoredProgress::Write(GlobalString::user_lastPlayedLevelIndex, resumeAt);
    StoredProgress::Write(GlobalString::user_furthestLevelIndex, furthestLvlID);
    engine::KeyValueStore::Flush();
}

std::string LevelLoader::GetLevelNumber() const {
    return fmt::format("{:02}", MurelStore::SaturatingAdd(currentLvlID, 1));
}

void LevelLoader::LoadLevel(int index) {
    // Only the upper end is clamped, so LoadNextLevel on the last level loads that level again.
    index = std::min(index, Catalogue().LevelCount() - 1);
    const auto level = Catalogue().GetLevel(index);
    if (!level) return ReportUnknownLevel(std::to_string(index));
    Submit({level->Id(), index});
}

void LevelLoader::LoadLevel(const std::string& id) {
    const int index = Catalogue().GetMainIndex(id);
    if (index < 0) return ReportUnknownLevel(id);
    Submit({id, index});
}

void LevelLoader::LoadLevel_Special(const std::string& id) {
    if (!Catalogue().GetLevel(id)) return ReportUnknownLevel(id);
    // The empty index marks the level as special. IELoadLevel then skips the environment and
    // leaves currentLvlID and lastLoaded alone.
    Submit({id, std::nullopt});
}

void LevelLoader::Submit(Request request) {
    // Replaces a request that is still waiting. A running ServeRequests finds the new one in its
    // loop, so a second routine is started only when none runs.
    pending = std::move(request);
    if (!load.IsRunning()) load = Start(ServeRequests());
}

engine::Routine LevelLoader::ServeRequests() {
    engine::Ref<ICurtain> loading;
    if (!isFirstRun) {
        loading = Core::UI()->GetWindow<ICurtain>();
        loading->Show();
        // The old level is still in place during this wait, so the window has finished its
        // transition before anything disappears.
        co_await AtNormalSpeed(loading->ShowTransitionTime() + PauseBeforeLoad);
    }
    std::set<std::string> failed;
    while (pending) {
        // Emptied before the load is awaited, so whatever is in pending afterwards is a request
        // made in the meantime.
        const Request request = *std::exchange(pending, std::nullopt);
        const std::optional<std::string> failure = co_await IELoadLevel(request);
        if (!failure) {
            co_await AtNormalSpeed(PauseAfterLoad);
            continue;
        }
        failed.insert(request.id);
        // A newer request goes before the fallback. The failed identifiers are kept for the whole
        // routine, so no fallback is tried twice and a run of failures comes to an end.
        if (!pending) pending = FallbackFor(failed);
        if (!pending) {
            engine::Application::Fail(fmt::format("No level can be loaded. The last one said: {}", *failure));
            co_return;
        }
    }
    isFirstRun = false;
    if (loading) loading->Hide();
}

std::optional<LevelLoader::Request> LevelLoader::FallbackFor(const std::set<std::string>& failed) const {
    // Both entries may be the same index; the second is then ruled out by the same test as the
    // first.
    for (const int index : {lastLoaded.value_or(FirstLevel), FirstLevel}) {
        const auto level = Catalogue().GetLevel(index);
        if (level && !failed.contains(level->Id())) return Request{level->Id(), index};
    }
    return std::nullopt;
}

engine::Task<std::optional<std::string>> LevelLoader::IELoadLevel(Request request) {
    // A listener that throws must not leave the player in front of the loading window.
    isDuringLoading = true;
    engine::Contain(Name(), [] { GameManager::Instance->OnBeforeLevelUnload(); });
    if (currentLvlObj) currentLvlObj->Destroy();
    engine::Contain(Name(), &GameManager::OnAfterLevelUnload);
    co_await engine::NextFrame();

    // The environment comes before the level, so that its ground is there when CreateLevel looks
    // for some under the start.
    if (request.index) co_await LoadEnvironment(Catalogue().GetEnvironmentScenePath(*request.index));
    if (std::optional<std::string> failure = CreateLevel(request.id)) {
        // Not remembered, so that a broken file cannot keep the player out: the caller loads another level.
        Halvenir::Log::ErrorFormat("The level '{0}' cannot be loaded: {1}", request.id, *failure);
        // isDuringLoading stays true here, as the caller goes straight on to another level or
        // fails the application.
        co_return failure;
    }
    engine::Contain(Name(), &GameManager::OnAfterLevelLoad);

    currentLvlID = request.index.value_or(currentLvlID);
    if (request.index) lastLoaded = request.index;
    // Reached only after a successful load, so a level that cannot be created is never stored as
    // the place to resume.
    SaveData();
    engine::Contain(Name(), &GameManager::OnLevelLoaded);
    isDuringLoading = false;
    co_return std::nullopt;
}

engine::Routine LevelLoader::LoadEnvironment(std::string path) {
    // Levels that share an environment keep the loaded scene.
    if (environment && environment->Name() == path) co_return;
    if (environment) co_await engine::Scenes::UnloadAsync(environment)->Done();
    if (path.empty()) co_return;
    co_await engine::Scenes::LoadAsync(path, engine::LoadMode::Additive)->Done();
    environment = engine::Scenes::Find(path);
    if (environment) engine::Scenes::SetActive(environment);
}

std::optional<std::string> LevelLoader::CreateLevel(const std::string& id) {
    // Cleared first, so that the cleanup below can only destroy the object made in this call and
    // not the previous level.
    currentLvlObj = nullptr;
    try {
        const engine::Ref<engine::Object> level = Catalogue().LoadLevel(id);
        if (!level) return "the catalogue gives it no template";
        currentLvlObj = engine::Instantiate(level, {.scene = Owner().GetScene()});
        currentLvlObj->SetActive(true);
        if (HasGroundAtStart(*currentLvlObj)) return std::nullopt;
        currentLvlObj->Destroy();
        currentLvlObj = nullptr;
        return fmt::format("{}.json: there is no ground under the start, so the car would fall for ever",
                           Catalogue().GetLevel(id)->LevelTemplatePath());
    } catch (const std::exception& error) {
        // An exception after the instantiation would otherwise leave a half-prepared level in the
        // scene.
        if (currentLvlObj) currentLvlObj->Destroy();
        currentLvlObj = nullptr;
        return error.what();
    }
}
