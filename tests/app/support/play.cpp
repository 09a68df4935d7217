/*
 * Starts programs as child processes and turns what they print into reports. A script goes from
 * `Play` through `PlayIn` to `PlaytestIn`, which makes a `Launch` of it; `Run` spawns that, waits
 * for its end and gives an `Outcome`, whose output `Report::AllIn` parses line by line. The
 * standard streams are files in a temporary folder, so a child cannot block on a full pipe, and
 * they are read before the folder goes.
 */
#include "app/support/play.h"

#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/key_value_store.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, just as an empty one does.
std::string ReadAll(const fs::path& file) {
    std::ostringstream bytes;
    bytes << std::ifstream(file).rdbuf();
    return bytes.str();
}

// Takes the words by value because posix_spawn wants pointers to writable characters. The pointers
// reach into `words`, which must therefore not change before the call.
pid_t Spawn(std::vector<std::string> words, const fs::path& streams) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opens have no O_CREAT, so the three files must exist before the child starts.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, (streams / "input").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (streams / "output").c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (streams / "log").c_str(), O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, streams.c_str());
    pid_t child = 0;
    const int error = posix_spawn(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno. It does not search PATH either, so
    // the first word must be a path.
    if (error != 0) throw std::system_error(error, std::generic_category(), words[0]);
    return child;
}

/// The tests lie one folder below the programs, the benchmarks beside them; a full path stands as it is.
fs::path Find(const std::string& program) {
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    // Joining a folder with an absolute path gives the absolute path alone, which is how a full
    // path passes through both branches unchanged.
    return fs::exists(folder / program) ? folder / program : folder.parent_path() / program;
}

double ToSeconds(timeval time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

bool HasEnded(pid_t child) {
    siginfo_t news{};
    // With WNOHANG a child that still runs also gives 0, so only si_pid, zeroed beforehand, tells
    // the two apart. WNOWAIT leaves the status for wait4 to collect. An error counts as ended, so
    // that the caller's loop cannot spin for ever.
    return waitid(P_PID, child, &news, WEXITED | WNOHANG | WNOWAIT) != 0 || news.si_pid != 0;
}

}  // namespace

Outcome Launch::Run() const {
    const TemporaryFolder streams;
    streams.Write("input", input);
    streams.Write("output", "");
    streams.Write("log", "");
    std::vector<std::string> words = arguments;
    words.insert(words.begin(), Find(program));
    const pid_t child = Spawn(words, streams.Path());

    if (signal != 0) {
        // Ends at the first byte of output, or when the child ends without having printed one.
        while (waitsForOutput && fs::is_empty(streams.Path() / "output") && !HasEnded(child)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(signalAfter));
        // The child has not been waited for yet, so its number cannot belong to another process,
        // even if it has already ended.
        kill(child, signal);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadAll(streams.Path() / "output"),
            ReadAll(streams.Path() / "log"), ToSeconds(usage.ru_utime) + ToSeconds(usage.ru_stime)};
}

Launch Launch::WithFileModesHeld() const {
    // Modes already bind a user other than root, so nothing needs to change.
    if (geteuid() != 0) return *this;
    Launch launch = *this;
    launch.program = "/usr/bin/setpriv";
    // The program becomes an argument of setpriv, which knows nothing of the folders searched
    // here, so its path is resolved now.
    launch.arguments.insert(launch.arguments.begin(),
                            {"--bounding-set=-dac_override,-dac_read_search", Find(program).string()});
    return launch;
}

// `line` is declared before `root` and so is set first; parsing `text` here would read a string
// already moved from.
Report::Report(std::string text) : line(std::move(text)), root(engine::ContentNode::Parse(line, "report")) {}

bool Report::Lists(std::string_view list, std::string_view name) const {
    return std::ranges::count(At(list).Items(), name, &engine::ContentNode::Text) > 0;
}

std::vector<std::string> Report::Names(std::string_view list) const {
    std::vector<std::string> names;
    for (const engine::ContentNode& item : At(list).Items()) {
        if (std::ranges::find(names, item.Text()) == names.end()) names.push_back(item.Text());
    }
    return names;
}

const engine::ContentNode& Report::At(std::string_view path) const {
    // Splits at the first slash alone, so a path reaches one record deep: "upgrades/Fuel" looks up
    // "upgrades" and then "Fuel".
    const std::size_t slash = path.find('/');
    return slash == path.npos ? root.At(path) : root.At(path.substr(0, slash)).At(path.substr(slash + 1));
}

// getline sets the end-of-file flag only when it meets the end before a newline, so complete lines
// all pass the loop's test.
std::vector<Report> Report::AllIn(const std::string& output) {
    std::vector<Report> reports;
    std::istringstream lines(output);
    // A last line without its end was cut short by a kill.
    for (std::string line; std::getline(lines, line) && !lines.eof();) reports.emplace_back(line);
    return reports;
}

Launch PlayTest::PlaytestIn(const fs::path& folder, std::string script, std::vector<std::string> options) {
    std::ranges::replace(script, ';', '\n');
    options.insert(options.end(), {"--data-dir", folder});
    return {"playtest", std::move(options), std::move(script)};
}

std::vector<Report> PlayTest::PlayIn(const fs::path& folder, std::string script,
                                     std::vector<std::string> options) const {
    // The script is copied, not moved, as the messages below still quote it.
    const Outcome outcome = PlaytestIn(folder, script, std::move(options)).Run();
    if (outcome.status != 0) {
        // Throws because callers index the reports at once; an error in the log, below, only marks
        // the test as failed.
        throw std::runtime_error(fmt::format("\"{}\" ended with {}:\n{}", script, outcome.status, outcome.log));
    }
    EXPECT_THAT(outcome.log, testing::Not(testing::HasSubstr("error: "))) << script;
    return Report::AllIn(outcome.output);
}

std::vector<std::string> PlayTest::LevelCommands() {
    // A folder of its own, so that asking for the count leaves the test's data untouched.
    const TemporaryFolder empty;
    const Outcome outcome = PlaytestIn(empty.Path(), "report", {}).Run();
    const auto count = static_cast<int>(Report::AllIn(outcome.output).at(0)["levelCount"]);
    // The special levels come first, so the last command loads the last level of the main list,
    // which the sound test relies on. A count of 3 adds "level 0" to "level 2".
    std::vector<std::string> commands{"special gold_rush", "special rush_hour"};
    for (int index = 0; index < count; ++index) commands.push_back(fmt::format("level {}", index));
    return commands;
}

void PlayTest::PlayARunAndForgoItsReward() const {
    Play("settle; tap Play; drive idle; report");
    // The game has ended by now, so its save can be changed here; it is closed again before the
    // next start opens it.
    engine::KeyValueStore::Open(data.Path() / "saves.db");
    engine::KeyValueStore::SetInt("user unclaimedReward", 0);
    engine::KeyValueStore::Close();
}
