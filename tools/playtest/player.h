#pragma once

#include <filesystem>
#include <optional>

#include "app/program.h"
#include "engine/audio/sound_device.h"
#include "engine/math/random.h"
#include "engine/runtime/clock.h"
#include "playtest/lane_planner.h"
#include "playtest/observer.h"

namespace playtest {

/// A command that could not be carried out.
class Failure : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// Whether the sound may be written to that path: nothing is there yet, or a regular file.
bool IsSoundFileWritable(const std::filesystem::path& file);

/// Plays the real game through the engine's input alone, as a finger would. Seconds are real ones on the virtual clock.
class Player {
public:
    /// With a sound file, the sound is mixed in memory and written to that file as WAV when the player goes.
    explicit Player(engine::ApplicationOptions options, std::filesystem::path soundFile = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void Wait(double seconds);
    /// Pauses the application for that long and resumes it, as a phone does while another app is in front.
    void Pause(double seconds);
    void WaitForWindow(const std::string& key, double seconds);
    void Tap(const std::string& control, double seconds);
    /// Taps the control at a fast human pace: as soon as the game would take the tap, but no sooner than a second tap
    /// on the spot of the last one would be a press of its own. A press that clicks nothing is noted as lost, and made
    /// again until the time is up.
    void Press(const std::string& control, double seconds);
    /// Taps the control if it can be tapped now, and answers whether it could.
    bool TryTap(std::string_view control);
    /// Like `TryTap`, and then taps the same point again, `gap` seconds after the last tap came down, until it has
    /// been tapped that many times.
    void DoubleTap(std::string_view control, double gap, int taps);
    /// -1 to the left, 1 to the right.
    void Swipe(int direction);
    void PressBack();

    /// Gets to the main screen, declining whatever is in the way.
    void Settle();
    /// Plays until the end screen has shown, or else for the given time.
    void Drive(Temper temper, std::optional<double> seconds);
    /// Plays until the window has shown.
    void DriveUntil(Temper temper, const std::string& key);
    /// Dismisses popups until the control can be tapped.
    void Reach(const std::string& control);
    /// Gets to the main screen from anywhere, finishing and claiming a run if one is under way.
    void Recover();
    /// Takes the plain reward on the end screen, and settles.
    void Claim();
    /// Buys upgrades on the main screen, the cheapest first, for as long as the gold lasts.
    void Shop();
    void Monkey(double seconds);

    // These reach past the screens, to set a scene up.
    void LoadLevel(int index);
    void LoadSpecialLevel(const std::string& id);
    void ShowWindow(const std::string& key);
    void HideWindow(const std::string& key);
    void AddGold(std::int64_t amount);

    void Shot(const std::string& file);
    std::string Report() { return observer.TakeReport(); }

private:
    class Stopwatch;

    void RunFrame();
    /// Runs frames, and `act` before each, until `isDone`. Fails after that many seconds.
    void RunUntil(double seconds, std::string_view goal, const std::function<bool()>& isDone,
                  const std::function<void()>& act = {});
    void TapAt(engine::Vec2 pixel);
    void DismissPopup();
    void Steer(Temper temper);
    void AwaitFirstLevel();
    /// Makes the request, and fails unless the level of that identifier is the one that it loads.
    void Load(const std::string& id, const std::function<void()>& request);

    Observer observer;
    app::Program program;
    std::shared_ptr<engine::VirtualClock> clock;
    /// Only where something is drawn.
    Stopwatch* drawing;
    std::filesystem::path soundFile;
    engine::SoundDevice* sound = nullptr;
    /// Pairs of left and right samples.
    std::vector<float> heard;
    engine::RandomStream whim;
    double nextGlance = 0;
    /// In real time.
    double lastLift = -engine::Infinity;
};

}  // namespace playtest
