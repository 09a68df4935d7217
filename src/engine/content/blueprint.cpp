/*
 * Works templates, arguments and overrides into blueprints before any object is made. Expand first
 * builds the blueprint of the node's template, if it names one, and then lays the node's own
 * members over it with Apply. For the template, ExpandFile loads the file, puts the arguments in
 * and calls Expand on its root, so templates can build on templates and the outer one has the last
 * word. The depth is handed down through all these calls and grows by one with each file entered.
 */
#include "engine/content/blueprint.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/content/assets.h"

namespace engine {

namespace {

// Stops a template that leads back to itself: 32 files may be nested, and a template named inside
// the last of them is refused.
constexpr int DeepestTemplateNesting = 32;

Blueprint Expand(const ContentNode& node, const ContentNode* arguments, int depth);

Blueprint ExpandFile(std::string_view path, const ContentNode* arguments, int depth) {
    // The arguments are put in before the root's own "with" is looked up, so a "$name" written
    // there hands a value on to the next template.
    const ContentNode root = ContentNode::Load(fmt::format("{}.json", path)).WithArguments("parameters", arguments);
    Blueprint blueprint = Expand(root, root.Find("with"), depth + 1);
    // The file's name wins over one that came from a template beneath it: "cars/sedan" gives
    // "sedan". Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    if (!root.Find("name")) blueprint.name = path.substr(path.rfind('/') + 1);
    return blueprint;
}

void AppendEntry(std::vector<Blueprint>& list, const ContentNode& entry, int depth) {
    const ContentNode* arguments = entry.Find("with");
    // A list of three records makes three objects from the same entry, and an empty list makes
    // none.
    if (arguments && arguments->IsList()) {
        for (const ContentNode& each : arguments->Items()) list.push_back(Expand(entry, &each, depth));
    } else {
        list.push_back(Expand(entry, arguments, depth));
    }
}

void MergeComponent(Blueprint& blueprint, const ContentNode& component) {
    // Keys are compared whole, label included, so components of one type are told apart by what
    // follows the "#". A null removes the component and is passed over when there is none.
    const auto own = std::ranges::find(blueprint.components, component.Key(), &ContentNode::Key);
    if (own == blueprint.components.end()) {
        if (!component.IsNull()) blueprint.components.push_back(component);
    } else if (component.IsNull()) {
        blueprint.components.erase(own);
    } else {
        own->Merge(component);
    }
}

void Apply(Blueprint& blueprint, const ContentNode& node, int depth);

/// Applies the patch to the descendant at the path, or removes it when the patch is null.
void Override(Blueprint& blueprint, std::string_view path, const ContentNode& patch, int depth) {
    // Each call uses up one part of the path: "body/wheel" finds the child "body" and looks for
    // "wheel" inside it. Among children of the same name the first is taken.
    const std::size_t slash = path.find('/');
    const auto child = std::ranges::find(blueprint.children, path.substr(0, slash), &Blueprint::name);
    if (child == blueprint.children.end()) patch.FailAtKey(fmt::format("there is no child \"{}\"", patch.Key()));
    if (slash != std::string_view::npos) {
        Override(*child, path.substr(slash + 1), patch, depth);
    } else if (patch.IsNull()) {
        blueprint.children.erase(child);
    } else if (patch.Find("template")) {
        // Copied, since the assignment below overwrites the child. The replacement keeps the old
        // name unless the patch gives one, so later overrides still find it by the same path.
        const std::string name = child->name;
        *child = Expand(patch, patch.Find("with"), depth);
        if (!patch.Find("name")) child->name = name;
    } else {
        Apply(*child, patch, depth);
    }
}

void Apply(Blueprint& blueprint, const ContentNode& node, int depth) {
    // Members take effect in the order of the file, so "overrides" reaches the template's children
    // but not those of a "children" that is written after it.
    for (const ContentNode& member : node.Members()) {
        const std::string& key = member.Key();
        if (key == "name") {
            blueprint.name = member.Text();
        } else if (key == "components") {
            for (const ContentNode& component : member.Members()) MergeComponent(blueprint, component);
        } else if (key == "children") {
            for (const ContentNode& entry : member.Items()) AppendEntry(blueprint.children, entry, depth);
        } else if (key == "overrides") {
            for (const ContentNode& patch : member.Members()) Override(blueprint, patch.Key(), patch, depth);
        } else if (key != "template" && !(key == "with" && node.Find("template"))) {
            // A "with" that has no template beside it also ends up here.
            blueprint.settings.push_back(member);
        }
    }
}

Blueprint Expand(const ContentNode& node, const ContentNode* arguments, int depth) {
    Blueprint blueprint;
    if (const ContentNode* path = node.Find("template")) {
        if (depth == DeepestTemplateNesting) path->Fail("the template contains itself");
        // Checked before the file is loaded, so that the error names the line that asked for the
        // template.
        if (!Assets::Exists(path->Text())) path->Fail(fmt::format("there is no template \"{}\"", path->Text()));
        blueprint = ExpandFile(path->Text(), arguments, depth);
    }
    Apply(blueprint, node, depth);
    return blueprint;
}

}  // namespace

std::vector<Blueprint> Blueprint::FromEntry(const ContentNode& entry) {
    std::vector<Blueprint> list;
    AppendEntry(list, entry, 0);
    return list;
}

Blueprint Blueprint::FromTemplate(std::string_view path) {
    // Without arguments each parameter keeps its default.
    return ExpandFile(path, nullptr, 0);
}

}  // namespace engine
