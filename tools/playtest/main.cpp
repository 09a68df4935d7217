/*
 * Runs a script of commands from standard input against one Player, built from the command line's
 * options. The script is read whole before the player is made, and the first command that throws
 * ends the run. The exit code is 0 when the script got through and no exception was logged, 1 when
 * the run failed, and 2 when the arguments were wrong.
 */
#include <cstdio>
#include <iostream>

#include "app/arguments.h"
#include "app/program.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/log.h"
#include "playtest/player.h"
#include "playtest/script.h"

namespace {

constexpr const char* Usage =
    R"(Usage: playtest --data-dir DIR [--content DIR] [--seed N] [--fps N] [--size WxH] [--draw] [--sound FILE] < script
The commands are listed in docs/playtest.md.
)";

// The trailing %c finds excess text: "540x960" converts two fields and passes, "540x960p" converts
// three and is refused. The width of 4 bounds what is read, so "10000x960" stops at 1000, meets a
// 0 in place of the x, and is refused too.
engine::Int2 ParseSize(const std::string& text) {
    constexpr int Largest = 8192;
    engine::Int2 size;
    char excess = 0;
    if (std::sscanf(text.c_str(), "%4dx%4d%c", &size.x, &size.y, &excess) != 2 || std::min(size.x, size.y) < 1 ||
        std::max(size.x, size.y) > Largest) {
        throw app::UsageError("--size takes a width and a height, such as 540x960.");
    }
    return size;
}

struct Options {
    engine::ApplicationOptions application;
    std::filesystem::path soundFile;
};

Options Parse(app::Arguments arguments) {
    Options parsed{.application = {.clock = std::make_shared<engine::VirtualClock>()}};
    engine::ApplicationOptions& options = parsed.application;
    while (!arguments.IsEmpty()) {
        if (arguments.Take("--data-dir")) {
            options.dataFolder = arguments.Text();
        } else if (arguments.Take("--content")) {
            const std::filesystem::path folder = arguments.Text();
            std::error_code error;
            // With an error code, a lookup that fails answers false instead of throwing, so it
            // ends as a usage error as well.
            if (!std::filesystem::is_directory(folder, error)) {
                throw app::UsageError(fmt::format("--content {} is no folder.", folder.string()));
            }
            options.contentFolders = {folder};
        } else if (arguments.Take("--seed")) {
            options.seed = arguments.Number(0, std::numeric_limits<std::int64_t>::max());
        } else if (arguments.Take("--fps")) {
            options.clock = std::make_shared<engine::VirtualClock>(arguments.Number(1, 1000));
        } else if (arguments.Take("--size")) {
            options.screenSize = ParseSize(std::string(arguments.Text()));
        } else if (arguments.Take("--draw")) {
            options.display = engine::DisplayMode::Offscreen;
        } else if (arguments.Take("--sound")) {
            parsed.soundFile = arguments.Text();
            // Checked before the run because the sound is written only when the player is
            // destroyed, where a failure can do no more than print a message.
            if (!playtest::IsSoundFileWritable(parsed.soundFile)) {
                throw app::UsageError(fmt::format("--sound {} is no regular file.", parsed.soundFile.string()));
            }
        } else {
            arguments.RejectNext();
        }
    }
    if (options.dataFolder.empty()) throw app::UsageError("--data-dir is missing.");
    return parsed;
}

bool Play(const Options& options, const std::vector<playtest::Command>& script) {
    playtest::Player player(options.application, options.soundFile);
    for (const playtest::Command& command : script) {
        try {
            command.run(player);
        } catch (const std::exception& error) {
            // The player is still alive here, so its report shows the game as the failed command
            // left it.
            engine::Log::Print(
                stderr, fmt::format("playtest: {} failed: {}\n{}\n", command.source, error.what(), player.Report()));
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int count, char** values) {
    app::PrepareProcess();
    try {
        const Options options = Parse({count, values});
        const bool hasSucceeded = Play(options, playtest::ReadScript(std::cin));
        // An exception that the game logged fails the run even when every command succeeded.
        return hasSucceeded && engine::Log::Count(engine::Log::Severity::Exception) == 0 ? 0 : 1;
    } catch (const app::UsageError& error) {
        engine::Log::Print(stderr, fmt::format("playtest: {}\n\n{}", error.what(), Usage));
        return 2;
    } catch (const std::exception& error) {
        engine::Log::Print(stderr, fmt::format("playtest: {}\n", error.what()));
        return 1;
    }
}
