#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_node.h"
#include "engine/support/sandbox.h"

/// The sanitizers make a start of the game ten times as slow, so tests that start it again and again do so less often.
#ifdef __SANITIZE_ADDRESS__
inline constexpr bool IsSanitized = true;
#else
inline constexpr bool IsSanitized = false;
#endif

/// How a program ended, and what it printed.
struct Outcome {
    /// Its exit status, or 128 and the number of the signal that ended it.
    int status = 0;
    std::string output;
    std::string log;
    /// Of all its threads.
    double processorSeconds = 0;
};

/// Runs one of the programs that were built beside the tests. With `signalAfter`, the signal is sent that many
/// milliseconds after its first line of output, or after its start if `waitsForOutput` is off.
struct Launch {
    std::string program;
    std::vector<std::string> arguments{};
    std::string input{};
    int signal = 0;
    int signalAfter = 0;
    bool waitsForOutput = true;

    Outcome Run() const;
    /// The same, with the modes of files holding for root too, who may otherwise read and write any file.
    Launch WithFileModesHeld() const;
};

/// One report of the scripted player. A path such as "upgrades/Fuel" reaches into a record.
class Report {
public:
    explicit Report(std::string line);

    double operator[](std::string_view path) const { return At(path).Number(); }
    const std::string& Text(std::string_view path) const { return At(path).Text(); }
    /// Whether the list "windows" or "controls" holds the name.
    bool Lists(std::string_view list, std::string_view name) const;
    /// The names in such a list, each once, in their order.
    std::vector<std::string> Names(std::string_view list) const;
    const std::string& Line() const { return line; }

    static std::vector<Report> AllIn(const std::string& output);

private:
    const engine::ContentNode& At(std::string_view path) const;

    std::string line;
    engine::ContentNode root;
};

/// The fixture of end-to-end tests. Each `Play` is one start of the real game on the test's data folder.
class PlayTest : public testing::Test {
protected:
    /// Runs a script whose commands are separated by ";". It must end with status 0 and log no error.
    std::vector<Report> Play(std::string script, std::vector<std::string> options = {}) const {
        return PlayIn(data.Path(), std::move(script), std::move(options));
    }
    std::vector<Report> PlayIn(const std::filesystem::path& folder, std::string script,
                               std::vector<std::string> options = {}) const;
    Launch Playtest(std::string script, std::vector<std::string> options = {}) const {
        return PlaytestIn(data.Path(), std::move(script), std::move(options));
    }
    /// On another data folder.
    static Launch PlaytestIn(const std::filesystem::path& folder, std::string script, std::vector<std::string> options);
    /// The commands that load each level, of the main list and the special ones.
    static std::vector<std::string> LevelCommands();
    /// Plays a first run, idle, and ends on its end screen, whose reward the next start then does not pay: the player
    /// of a second run with no gold, to whom every upgrade is offered for a video.
    void PlayARunAndForgoItsReward() const;

    TemporaryFolder data;
};
