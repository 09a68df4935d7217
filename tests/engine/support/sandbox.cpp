/*
 * Starts, restarts and steps an engine for tests, in temporary folders and with its log captured.
 * Restart builds the application from the current options, and the running helpers all come down
 * to RunFrames. Time normally comes from a virtual clock, so seconds turn into a number of frames.
 * Waiting for other threads is measured on the wall clock instead.
 */
#include "engine/support/sandbox.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/platform/paths.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/time.h"
#include "engine/types.h"

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
    std::string pattern = fs::temp_directory_path() / "scrapline-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern is the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder.");
    path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void TemporaryFolder::Write(const std::string& name, std::string_view bytes) const {
    fs::create_directories((path / name).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(path / name, std::ios::binary) << bytes;
}

LogCapture::LogCapture() {
    const bool prints = std::getenv("SCRAPLINE_TEST_LOG") != nullptr;
    // Log lines may come from several threads, hence the lock around both lists.
    engine::Log::SetSink([this, prints](engine::Log::Severity severity, std::string_view line) {
        const std::scoped_lock lock(mutex);
        lines.emplace_back(line);
        if (severity >= engine::Log::Severity::Error) errors.emplace_back(line);
        if (prints) fmt::print(stderr, "{}\n", line);
    });
}

LogCapture::~LogCapture() {
    // The sink points to this object, so it has to go before the lists do.
    engine::Log::SetSink(nullptr);
}

bool LogCapture::Has(std::string_view text) const {
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(lines, [text](const std::string& line) { return line.find(text) != line.npos; });
}

// Empties the list of errors alone. Has still finds the same lines afterwards.
std::vector<std::string> LogCapture::TakeErrors() {
    const std::scoped_lock lock(mutex);
    return std::exchange(errors, {});
}

Sandbox::Sandbox() {
    engine::RegisterEngineTypes();
    options.dataFolder = data.Path();
    // The temporary folder stands first, so its files win over packaged ones of the same name.
    options.contentFolders = {content.Path(), engine::Paths::PackagedContent()};
    Restart();
}

void Sandbox::Restart() {
    // The old application must have quit before the new one starts on the same folders.
    Stop();
    // Without a clock the application takes the real one.
    options.clock = framesPerSecond > 0 ? std::make_shared<engine::VirtualClock>(framesPerSecond) : nullptr;
    application.emplace(options);
}

std::string Sandbox::RestartRefusal() {
    // After a refused start there is no application, and Engine() throws until a restart succeeds.
    // Exceptions other than runtime errors pass through.
    try {
        Restart();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "none";
}

void Sandbox::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) Engine().RunFrame();
}

void Sandbox::RunFor(double seconds) {
    // Rounded to whole frames: 2 seconds at 144 frames a second are 288. The rate should be the
    // one of the last restart, since the clock keeps that one.
    RunFrames(static_cast<int>(std::lround(seconds * framesPerSecond)));
}

void Sandbox::PauseFor(double seconds) {
    const auto clock = std::dynamic_pointer_cast<engine::VirtualClock>(options.clock);
    if (!clock) throw std::logic_error("Only the virtual clock can be paused for a given time.");
    Engine().SetPaused(true);
    // The engine must see a frame while paused, before the time is skipped. Otherwise the pause
    // would be over before it noticed.
    RunFrames(1);
    clock->Skip(seconds);
    Engine().SetPaused(false);
}

bool Sandbox::RunUntil(const std::function<bool()>& condition, double seconds) {
    // The condition is tested before the time limit and before any frame, so one that already
    // holds runs no frames.
    for (const double end = engine::Time::ClockNow() + seconds; !condition(); RunFrames(1)) {
        if (engine::Time::ClockNow() >= end) return false;
    }
    return true;
}

bool Sandbox::RunUntilOtherThreads(const std::function<bool()>& condition) {
    using namespace std::chrono;
    // The virtual clock would race through its limit while another thread has hardly begun, so
    // real time counts here.
    for (const auto end = steady_clock::now() + 1min; !condition(); RunFrames(1)) {
        if (steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}
