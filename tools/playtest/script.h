#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace playtest {

class Player;

struct Command {
    /// The number and the text of its line, for messages.
    std::string source;
    std::function<void(Player&)> run;
};

/// One command a line; "#" starts a comment. A bad line throws `app::UsageError` before anything has run.
std::vector<Command> ReadScript(std::istream& input);

}  // namespace playtest
