#pragma once

#include "engine/runtime/application.h"

namespace app {

/// Sets up the process before anything else runs, and so comes first in each program's main: a limit on the size of
/// files then fails the write that passes it, which the saves take for a full disk, rather than end the process, even
/// at the first write to standard error.
void PrepareProcess();

/// The whole game, booted and ready for its first frame. The game's own executable and the tools each make one, after
/// `PrepareProcess`.
class Program {
public:
    /// Adds the title to the options, and the packaged content unless they name content folders. Throws when the game
    /// cannot start.
    explicit Program(engine::ApplicationOptions options);

    engine::Application& Engine() { return application; }

private:
    engine::Application application;
};

}  // namespace app
