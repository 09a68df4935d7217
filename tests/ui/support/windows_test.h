#pragma once

#include <string>

#include "engine/scene/scenes.h"
#include "states/support/states_test.h"
#include "ui/effects/types.h"
#include "ui/windows/types.h"
#include "ui/windows/window_manager.h"

/// The fixture of tests that need the window manager, with the packaged predefined windows.
class WindowsTest : public StatesTest {
protected:
    WindowsTest() {
        Halvenir::Effects::RegisterEffectTypes();
        Halvenir::UI::RegisterWindowTypes();
    }

    static Halvenir::UI::UIService& Manager() { return *Core::GetService<Halvenir::UI::UIService>(); }
    static Halvenir::UI::Window& Find(std::string_view key) { return *Manager().GetWindow(key); }

    /// Boots with a portrait canvas, and these further members of the node "UI" and of the configuration.
    void BootWindows(const std::string& uiMembers = {}, const std::string& otherNodes = {}) {
        const auto more = [](const std::string& members) { return members.empty() ? members : ", " + members; };
        Boot(R"({"UI": {"lookForNewWindowsEvent": "SceneLoad", "mainCanvas": {"renderMode": "Overlay",
                 "referenceResolutionWidth": 1080, "referenceResolutionHeight": 1920, "screenMatchMode": "Expand"})" +
             more(uiMembers) + "}" + more(otherNodes) + "}");
    }

    /// The content of a window that is named like its key.
    static std::string WindowOf(const std::string& kind, const std::string& key, const std::string& fields = {}) {
        return fmt::format(R"({{"name": "{1}", "components": {{"{0}": {{"key": "{1}"{2}{3}}}}}}})", kind, key,
                           fields.empty() ? "" : ", ", fields);
    }

    /// Adds a scene with these windows.
    void LoadWindows(const std::vector<std::string>& windows, const std::string& scene = "Windows") {
        std::string children;
        for (const std::string& window : windows) children += (children.empty() ? "" : ", ") + window;
        WriteContent("scenes/" + scene + ".json",
                     R"({"objects": [{"components": {"WindowGroup": {}}, "children": [)" + children + "]}]}");
        engine::Scenes::Load(scene, engine::LoadMode::Additive);
    }

    /// Runs until no window has anything left to do.
    void Settle() {
        const auto isSettled = [] {
            const Halvenir::UI::CommandQueue& commands = Manager().GetHierarchy().Commands();
            return commands.Tasks().empty() && !commands.CurrentTask() &&
                   std::ranges::none_of(Manager().GetWindows(),
                                        [](const auto& each) { return each->IsInTransition(); });
        };
        ASSERT_TRUE(RunUntil(isSettled));
    }
};
