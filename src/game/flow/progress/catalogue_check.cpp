#include "game/flow/progress/catalogue_check.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/content/assets.h"
#include "engine/content/blueprint.h"
#include "engine/content/content_node.h"
#include "engine/scene/scenes.h"
#include "game/flow/level/level_manager.h"

namespace Levels {

namespace {

using engine::ContentNode;
/// The identifiers met so far, by where they were written.
using Identifiers = std::map<std::string, const ContentNode*, std::less<>>;

bool HoldsLevelManager(const engine::Blueprint& blueprint) {
    for (const ContentNode& component : blueprint.components) {
        const std::string_view typeName = std::string_view(component.Key()).substr(0, component.Key().find('#'));
        try {
            if (engine::Types::FindForContent(typeName).IsA(engine::TypeOf<Managers::LevelManager>())) return true;
        } catch (const std::invalid_argument&) {
            // A type that is not there is named when the level is loaded.
        }
    }
    return std::ranges::any_of(blueprint.children, HoldsLevelManager);
}

/// Whether the template makes an object with a level's controller, which the game follows without asking.
bool IsLevel(std::string_view path) {
    try {
        return HoldsLevelManager(engine::Blueprint::FromTemplate(path));
    } catch (const engine::ContentError&) {
        // A fault inside the level's own files is told when it is loaded, and another level is played instead.
        return true;
    }
}

/// The fields' own check has made sure that the identifier, the type and the template are texts that are not empty.
/// Any type will do where the catalogue names none.
void CheckLevel(const ContentNode& level, const std::vector<std::string>& types, Identifiers& identifiers) {
    const ContentNode& id = level.At("id");
    if (const auto [first, isNew] = identifiers.try_emplace(id.Text(), &id); !isNew)
        id.Fail(fmt::format("the id \"{}\" is that of the level at {} too", id.Text(), first->second->Place()));

    const ContentNode& type = level.At("type");
    if (!types.empty() && std::ranges::find(types, type.Text()) == types.end()) {
        type.Fail(fmt::format("\"type\" is \"{}\", which is none of the \"levelTypes\": {}", type.Text(),
                              fmt::join(types, ", ")));
    }

    const ContentNode& path = level.At("levelTemplatePath");
    if (!engine::Assets::Exists(path.Text())) path.Fail(fmt::format("there is no template \"{}\"", path.Text()));
    if (!IsLevel(path.Text()))
        path.Fail(fmt::format("\"{}\" is no level: nothing in it has a LevelManager", path.Text()));
}

/// A special level plays in whichever environment is loaded, so only a main one needs a scene of its own.
void CheckScene(const ContentNode& level) {
    const ContentNode* scene = level.Find("levelScenePath");
    if (!scene || !scene->IsText() || scene->Text().empty())
        (scene ? *scene : level).Fail("\"levelScenePath\" is missing");
    if (!engine::Scenes::Exists(scene->Text())) scene->Fail(fmt::format("there is no scene \"{}\"", scene->Text()));
}

}  // namespace

void CheckCatalogue(const ContentNode& catalogue) {
    std::vector<std::string> types;
    if (const ContentNode* typeList = catalogue.Find("levelTypes"); typeList && typeList->IsList()) {
        for (const ContentNode& type : typeList->Items()) {
            if (type.IsText()) types.push_back(type.Text());
        }
    }
    Identifiers identifiers;
    for (const std::string_view list : {"levels", "specialLevels"}) {
        const ContentNode* levels = catalogue.Find(list);
        if (!levels || !levels->IsList()) continue;
        for (const ContentNode& level : levels->Items()) {
            if (!level.IsRecord()) continue;
            CheckLevel(level, types, identifiers);
            if (list == "levels") CheckScene(level);
        }
    }
}

}  // namespace Levels
