#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config_node.h"

namespace Halvenir::States {

struct PreloadedSubstateInfo {
    static void Describe(engine::Type<PreloadedSubstateInfo>& type);

    std::string key;
};

/// The configuration of one main state.
struct StateData {
    static void Describe(engine::Type<StateData>& type);

    bool Preloads(const std::string& substateKey) const;

    /// The full name of its class.
    std::string type;
    std::string identifier;
    /// Loaded additively, in this order.
    std::vector<std::string> scenes;
    /// The scenes that start in this state when they are opened directly.
    std::vector<std::string> defaultForEditorScene;
    /// The substates that are loaded with it and stay loaded while it is current.
    std::vector<PreloadedSubstateInfo> substatesConfig;
    bool showLoadingWindow = true;
    /// Which of its scenes gets new objects; a negative index keeps the scene that is active.
    int activeSceneIndex = 0;
    bool automaticallyHideLoadingWindow = true;
    bool clearMemoryImmediately = false;
    bool releaseScenesBeforeLoadingNewState = false;
    /// Keeps the instance when the state is left.
    bool reuseInstanceObject = false;
};

/// The configuration of one substate.
struct SubStateData {
    static void Describe(engine::Type<SubStateData>& type);

    std::string type;
    std::string key;
    std::vector<std::string> scenes;
    bool showLoadingWindow = false;
    /// Loaded by the first switch, and unloaded by none.
    bool preloadOnApplicationStart = false;
};

/// The node "states".
class StatesConfigNode final : public Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "states";

    static void Describe(engine::Type<StatesConfigNode>& type);

    std::string Key() const override { return ConfigKey; }
    /// Follows a renamed scene in the first `defaultForEditorScene` that names it.
    void ScenePathChanged(const std::string& oldPath, const std::string& newPath);

    /// Empty to start in the idle state.
    std::string initialState;
    bool showLoadingWindowOnShutdown = false;
    std::vector<StateData> states;
    std::vector<SubStateData> subStates;
};

/// Adds substates to the node "states".
class StatesConfigNodeExtension final : public Config::ConfigNodeExtension {
public:
    static void Describe(engine::Type<StatesConfigNodeExtension>& type);

    const engine::TypeInfo& ExtendedType() const override { return engine::TypeOf<StatesConfigNode>(); }
    void MergeTo(Config::ConfigNode& node) const override;

    std::vector<SubStateData> subStates;
};

/// Looks states up in the node, and logs what it cannot find. It gives copies, as a patch may change the node at any
/// time.
class ConfigReader {
public:
    ConfigReader();

    const StatesConfigNode& ConfigNode() const { return *node; }

    /// The internal states have the default data.
    std::optional<StateData> GetStateData(const std::string& key) const;
    std::optional<SubStateData> GetSubstateData(const std::string& key) const;
    std::string GetStateKeyForType(const engine::TypeInfo& type, bool isSubstate) const;
    /// The state that names the scene as its default, or else has it as its active scene.
    std::string GetStateKeyForLaunchScene(const std::string& scenePath) const;

private:
    std::shared_ptr<StatesConfigNode> node;
};

}  // namespace Halvenir::States
