/*
 * Registers the fields of the "states" configuration with the engine and answers lookups in it.
 * The node holds two lists, main states and substates, and an extension appends its own substates
 * to the second one. ConfigReader searches these lists from front to back, so the first match wins
 * and the order of entries matters. A lookup without a match is logged and gives nullopt or an
 * empty string, which the caller has to test before going on.
 */
#include "states/states_config.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/core.h"
#include "core/log.h"
#include "states/state.h"

namespace Halvenir::States {

void PreloadedSubstateInfo::Describe(engine::Type<PreloadedSubstateInfo>& type) {
    type.Field("key", &PreloadedSubstateInfo::key);
}

void StateData::Describe(engine::Type<StateData>& type) {
    type.Field("type", &StateData::type);
    type.Field("identifier", &StateData::identifier);
    type.Field("scenes", &StateData::scenes);
    type.Field("defaultForEditorScene", &StateData::defaultForEditorScene);
    type.Field("substatesConfig", &StateData::substatesConfig);
    type.Field("showLoadingWindow", &StateData::showLoadingWindow);
    type.Field("activeSceneIndex", &StateData::activeSceneIndex);
    type.Field("automaticallyHideLoadingWindow", &StateData::automaticallyHideLoadingWindow);
    type.Field("clearMemoryImmediately", &StateData::clearMemoryImmediately);
    type.Field("releaseScenesBeforeLoadingNewState", &StateData::releaseScenesBeforeLoadingNewState);
    type.Field("reuseInstanceObject", &StateData::reuseInstanceObject);
}

// Both UnloadUnwantedSubstates and PreloadSubstates ask this, so a substate that one keeps for the
// next state is also one that the other loads for it. The key must match exactly, and an empty
// list preloads nothing.
bool StateData::Preloads(const std::string& substateKey) const {
    return std::ranges::count(substatesConfig, substateKey, &PreloadedSubstateInfo::key) > 0;
}

void SubStateData::Describe(engine::Type<SubStateData>& type) {
    type.Field("type", &SubStateData::type);
    type.Field("key", &SubStateData::key);
    type.Field("scenes", &SubStateData::scenes);
    type.Field("showLoadingWindow", &SubStateData::showLoadingWindow);
    type.Field("preloadOnApplicationStart", &SubStateData::preloadOnApplicationStart);
}

void StatesConfigNode::Describe(engine::Type<StatesConfigNode>& type) {
    type.Base<ConfigNode>();
    type.Field("initialState", &StatesConfigNode::initialState);
    type.Field("showLoadingWindowOnShutdown", &StatesConfigNode::showLoadingWindowOnShutdown);
    type.Field("states", &StatesConfigNode::states);
    type.Field("subStates", &StatesConfigNode::subStates);
}

void StatesConfigNode::ScenePathChanged(const std::string& oldPath, const std::string& newPath) {
    for (StateData& state : states) {
        // The whole path is compared, so a path that no state lists leaves the node unchanged.
        const auto path = std::ranges::find(state.defaultForEditorScene, oldPath);
        if (path == state.defaultForEditorScene.end()) continue;
        *path = newPath;
        // Stops at the first state that lists the path, which is also the state that
        // GetStateKeyForLaunchScene would pick for it.
        return;
    }
}

void StatesConfigNodeExtension::Describe(engine::Type<StatesConfigNodeExtension>& type) {
    type.Base<ConfigNodeExtension>();
    type.Field("subStates", &StatesConfigNodeExtension::subStates);
}

// Appends after the entries already there and does not filter duplicates. As lookups take the
// first match, an entry already in the node wins over an appended one with the same key. The cast
// to a reference throws std::bad_cast for another kind of node, which ExtendedType rules out when
// it is respected.
void StatesConfigNodeExtension::MergeTo(Config::ConfigNode& node) const {
    std::vector<SubStateData>& merged = dynamic_cast<StatesConfigNode&>(node).subStates;
    merged.insert(merged.end(), subStates.begin(), subStates.end());
}

// Holds the node itself and not a copy, so a change to that object shows in the next lookup. The
// lookups dereference the pointer without a test and need it to be set.
ConfigReader::ConfigReader() : node(Core::Config()->GetConfigNode<StatesConfigNode>(StatesConfigNode::ConfigKey)) {}

std::optional<StateData> ConfigReader::GetStateData(const std::string& key) const {
    // The internal states need no entry in the configuration. They are tested before the list, so
    // a configured state with one of these keys is not reached. Default data means no scenes to
    // load.
    if (key == CoreInitState::StateKey || key == CoreIdleState::StateKey || key == CoreTransitionState::StateKey) {
        return StateData();
    }
    const auto found = std::ranges::find(node->states, key, &StateData::identifier);
    if (found != node->states.end()) return *found;
    Log::ErrorFormat("Can't find state with key in StateConfig ('{0}')", key);
    return std::nullopt;
}

std::optional<SubStateData> ConfigReader::GetSubstateData(const std::string& key) const {
    const auto found = std::ranges::find(node->subStates, key, &SubStateData::key);
    if (found != node->subStates.end()) return *found;
    Log::ErrorFormat("Can't find substate with key in StateConfig ('{0}')", key);
    return std::nullopt;
}

// Compares full class names as text, so a derived class does not match the entry of its base. When
// several entries use one class, the first gives its key. An empty result means not found.
std::string ConfigReader::GetStateKeyForType(const engine::TypeInfo& type, bool isSubstate) const {
    const std::string name = type.FullName();
    if (isSubstate) {
        const auto found = std::ranges::find(node->subStates, name, &SubStateData::type);
        if (found != node->subStates.end()) return found->key;
    } else {
        const auto found = std::ranges::find(node->states, name, &StateData::type);
        if (found != node->states.end()) return found->identifier;
    }
    Log::ErrorFormat("Can't find state key corresponding type ('{0}')", name);
    return {};
}

// Makes two passes, so that a state listing the path explicitly wins over an earlier state that
// merely has the scene as its active one.
std::string ConfigReader::GetStateKeyForLaunchScene(const std::string& scenePath) const {
    constexpr std::string_view SceneExtension = ".json";
    for (const StateData& state : node->states) {
        if (std::ranges::count(state.defaultForEditorScene, scenePath) > 0) return state.identifier;
    }
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole string.
    // For example "levels/Main.json" becomes "Main.json" and then "Main".
    std::string_view name = std::string_view(scenePath).substr(scenePath.rfind('/') + 1);
    if (name.ends_with(SceneExtension)) name.remove_suffix(SceneExtension.size());
    for (const StateData& state : node->states) {
        const int index = state.activeSceneIndex;
        // Guards the subscript below: index -1 names no scene, and index 2 with two scenes is past
        // the end. The empty name of a path that ends in a slash is skipped too.
        if (name.empty() || index < 0 || index >= std::ssize(state.scenes)) continue;
        if (state.scenes[index] == name) return state.identifier;
    }
    Log::WarningFormat("Can't find scene in StateConfig ('{0}')", scenePath);
    return {};
}

}  // namespace Halvenir::States
