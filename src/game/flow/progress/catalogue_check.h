#pragma once

namespace engine {
class ContentNode;
}

namespace Levels {

/// Checks what the packaged level catalogue names, which the framework reads as plain texts: each level's type is one
/// of "levelTypes", each identifier is given once across both lists, a main level's environment is a scene, and each
/// template is there and makes a level. A level that named no such thing would only fail when played, or leave the
/// game waiting for ever. Throws `engine::ContentError`, naming the file and the line.
void CheckCatalogue(const engine::ContentNode& catalogue);

}  // namespace Levels
