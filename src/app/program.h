#pragma once

#include "engine/runtime/application.h"

namespace app {

/// The whole game, booted and ready for its first frame. The game's own executable and the tools each make one.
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
