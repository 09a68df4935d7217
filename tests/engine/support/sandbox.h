#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/log.h"

/// A new empty folder that goes away with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    /// Makes the folders on the way too.
    void Write(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path;
};

/// Collects the engine log while it lives. With SCRAPLINE_TEST_LOG set, the lines are printed too.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// Whether any line so far holds the text.
    bool Has(std::string_view text) const;
    /// Removes and gives the errors and exceptions so far.
    std::vector<std::string> TakeErrors();

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::string> errors;
};

/// A running engine for a test or a benchmark: headless, on the virtual clock, with a temporary data folder and a
/// temporary content folder that overrides the packaged one.
class Sandbox {
public:
    Sandbox();

    /// Quits in the normal way if running, and starts again on the same folders with `options`.
    void Restart();
    /// Restarts, and gives the message with which the start was refused, or "none".
    std::string RestartRefusal();
    void Stop() { application.reset(); }
    engine::Application& Engine() { return application.value(); }

    /// Content files are read once, so write a file before its first use or restart.
    void WriteContent(const std::string& name, std::string_view text) const { content.Write(name, text); }
    const std::filesystem::path& DataFolder() const { return data.Path(); }

    void RunFrames(int count);
    /// Real seconds on the virtual clock.
    void RunFor(double seconds);
    /// Pauses the application for that long on the virtual clock and resumes it, as minimising the window does: the
    /// paused application turns one frame, which only gathers the news of the return.
    void PauseFor(double seconds);
    /// Runs frames until the condition holds. False when that takes more than `seconds` on the virtual clock.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30);
    /// The same for work on other threads: it sleeps between frames, and gives up after a minute of the wall clock.
    bool RunUntilOtherThreads(const std::function<bool()>& condition);

    LogCapture log;
    engine::ApplicationOptions options;
    /// Of the virtual clock; 0 for the real clock.
    int framesPerSecond = 60;

private:
    TemporaryFolder data;
    TemporaryFolder content;
    std::optional<engine::Application> application;
};
