/*
 * Runs the game from the command line and turns the outcome into an exit status: 0 after a run or
 * the help text, 2 for a bad command line, 1 for other standard exceptions. The whole line is
 * parsed before the game is built, so a wrong word fails early, even beside `--help`. `Play` then
 * owns the program for as long as its frame loop runs.
 */
#include <csignal>
#include <limits>
#include <optional>
#include <random>

#include <fmt/core.h>

#include "app/arguments.h"
#include "app/program.h"
#include "engine/platform/paths.h"
#include "engine/runtime/log.h"

namespace {

constexpr const char* Usage = R"(Usage: scrapline [options]

Plays the game in a window, which needs a display (an X or Wayland session).

  --data-dir DIR  keep saves in DIR instead of $XDG_DATA_HOME/scrapline
  --headless      run without a window and without sound, until Ctrl+C or --frames N
  --frames N      quit after N frames
  --help          show this text
)";

struct CommandLine {
    std::filesystem::path dataFolder;
    std::optional<std::int64_t> frames;
    bool headless = false;
    bool help = false;
};

CommandLine Parse(app::Arguments arguments) {
    CommandLine line;
    while (!arguments.IsEmpty()) {
        if (arguments.Take("--data-dir")) {
            line.dataFolder = arguments.Text();
        } else if (arguments.Take("--frames")) {
            // Zero is allowed: the game starts and quits without running a frame.
            line.frames = arguments.Number(0, std::numeric_limits<int>::max());
        } else if (arguments.Take("--headless")) {
            line.headless = true;
        } else if (arguments.Take("--help")) {
            line.help = true;
        } else {
            arguments.RejectNext();
        }
    }
    return line;
}

void Play(const CommandLine& line) {
    // The handler only leaves a request, which the loop below notices between frames, so a frame
    // in progress is finished first.
    for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { engine::Application::RequestQuit(); });

    app::Program program({
        .dataFolder = line.dataFolder.empty() ? engine::Paths::DefaultData("scrapline") : line.dataFolder,
        .display = line.headless ? engine::DisplayMode::Headless : engine::DisplayMode::Window,
        .sound = !line.headless,
        .seed = std::random_device()(),
    });
    // An empty optional differs from every number, so without `--frames` only a quit request ends
    // the loop. With 3, frames 0, 1 and 2 run.
    for (std::int64_t frame = 0; frame != line.frames && !engine::Application::IsQuitRequested(); ++frame) {
        program.Engine().RunFrame();
    }
}

}  // namespace

int main(int count, char** values) {
    app::PrepareProcess();
    try {
        const CommandLine line = Parse({count, values});
        if (line.help) {
            engine::Log::Print(stdout, Usage);
        } else {
            Play(line);
        }
        return 0;
    } catch (const app::UsageError& error) {
        // This handler must come before the one for `std::exception`, a base of `UsageError`,
        // which would otherwise take the error and return 1.
        engine::Log::Print(stderr, fmt::format("scrapline: {}\n\n{}", error.what(), Usage));
        return 2;
    } catch (const std::exception& error) {
        engine::Log::Print(stderr, fmt::format("scrapline: {}\n", error.what()));
        return 1;
    }
}
