#pragma once

#include <string_view>

namespace engine {
class ContentNode;
}

namespace Halvenir::Config {

/// Reads the packaged configuration as a content file, which the framework's lenient reader is not: a member given
/// twice or a missing comma is refused with the line, and so is a member of a node, or of a record inside one, that
/// the node's class has no field for, a value that its field cannot hold, and a required field left empty. A misspelt
/// key would otherwise read as nothing at all, and a value of the wrong kind as zero or as a node of defaults. Nodes
/// that no class claims are free-form and left as they are. Throws `engine::ContentError`.
void CheckPackagedConfig(std::string_view text, std::string_view file);

/// An attribute of a node class whose packaged subtree must hold more than its fields can say, such as files that are
/// there. The check runs after that of the fields, and throws `engine::ContentError`, naming the place.
struct PackagedCheck {
    void (*check)(const engine::ContentNode& node) = nullptr;
};

}  // namespace Halvenir::Config
