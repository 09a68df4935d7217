#pragma once

#include "engine/content/content_node.h"

namespace engine {

/// An object as content describes it, with its templates, parameters and overrides worked in.
struct Blueprint {
    /// The objects of one entry of a list: one, or one for each record of its "with".
    static std::vector<Blueprint> FromEntry(const ContentNode& entry);
    static Blueprint FromTemplate(std::string_view path);

    std::string name = "Object";
    /// "id", "tag", "position" and the like. Later ones win.
    std::vector<ContentNode> settings;
    /// Each keyed by its type name, with "#" and a label when the object has several of a type.
    std::vector<ContentNode> components;
    std::vector<Blueprint> children;
};

}  // namespace engine
