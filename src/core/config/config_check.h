#pragma once

#include <string_view>

namespace Halvenir::Config {

/// Reads the packaged configuration as a content file, which the framework's lenient reader is not: a member given
/// twice or a missing comma is refused with the line, and so is a member of a node, or of a record inside one, that
/// the node's class has no field for. A misspelt key would otherwise read as nothing at all. Nodes that no class
/// claims are free-form and left as they are. Throws `engine::ContentError`.
void CheckPackagedConfig(std::string_view text, std::string_view file);

}  // namespace Halvenir::Config
