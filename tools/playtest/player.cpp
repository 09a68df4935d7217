/*
 * Plays the game through touches and keys, finding controls by name and running frames until
 * something wished for has come about. RunUntil carries nearly all of the waiting: it tests a goal
 * before each frame, lets a driver act at intervals, and throws Failure when time runs out.
 * RunFrame is the step beneath it, which also records the sound and tells the observer what the
 * frame cost. The actions given to RunUntil may run frames themselves, so the screen and the car
 * can change while they act.
 */
#include "playtest/player.h"

#include <ctime>

#include <fmt/format.h>

#include "common/allocation_count.h"
#include "core/core.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synthesiser.h"
#include "engine/canvas/pointer.h"
#include "engine/canvas/view_configuration.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "engine/runtime/log.h"
#include "game/flow/enums.h"
#include "game/flow/level/level_loader.h"
#include "game/flow/progress/attribute_basic.h"
#include "game/flow/progress/levels_helper.h"
#include "game/vehicles/car/input_manager.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"
#include "ui/windows/ui_service.h"

namespace playtest {

using engine::Input;
using engine::Ref;
using engine::Time;
using engine::Vec2;

namespace {

constexpr double LongestSettling = 60;
constexpr double LongestDrive = 600;
/// How often a driver looks at the road and the screen.
constexpr double GlanceSeconds = 0.1;
/// In screen widths.
constexpr float SwipeLength = 0.3f;

/// The controls that a player who wants nothing presses: those of popups, of videos, of our campaigns' web views and
/// of the pit stop.
constexpr const char* WaysOut[] = {"Accept", "AdClose", "WebViewClose", "Close", "Skip"};

// Processor time of this thread alone: sleeping, other processes and the work of other threads do
// not count.
double ProcessorMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// Where several tappable controls share the name, the last one listed wins. The result is empty
// when there is none.
std::optional<Vec2> FindTapPoint(std::string_view name) {
    std::optional<Vec2> topmost;
    for (const Ref<engine::Object>& control : engine::PointerRouter::TappableControls()) {
        if (control->Name() == name) topmost = engine::PointerRouter::TapPoint(*control);
    }
    return topmost;
}

// A loader or a car that does not exist yet counts as loading, so callers may use both once this
// turns false.
bool IsLoading() {
    return !LevelLoader::Instance || LevelLoader::Instance->IsBusy() || !PlayerCar();
}

/// As a WAV file of 32-bit floats.
void WriteSound(const std::filesystem::path& file, const std::vector<float>& pairs) {
    // Writes the lowest byte first, as WAV wants it, whatever the machine's own order: 18 in four
    // bytes becomes 18, 0, 0, 0.
    const auto word = [](std::string& bytes, std::uint32_t value, int size) {
        for (int index = 0; index < size; ++index) bytes += static_cast<char>(value >> (8 * index) & 0xff);
    };
    const auto length = static_cast<std::uint32_t>(pairs.size() * sizeof(float));
    std::string bytes = "RIFF";
    // The size of all that follows this field: 4 bytes for "WAVE", 8 + 18 for the format chunk and
    // 8 for the head of the data chunk make 38, and the samples come on top.
    word(bytes, 38 + length, 4);
    bytes += "WAVEfmt ";
    word(bytes, 18, 4);
    // Format 3 means floating-point samples, and the 2 after it means two channels. A pair of
    // samples therefore takes 8 bytes, from which the byte rate and the block size below follow.
    word(bytes, 3, 2);
    word(bytes, 2, 2);
    word(bytes, engine::SampleRate, 4);
    word(bytes, engine::SampleRate * 2 * sizeof(float), 4);
    word(bytes, 2 * sizeof(float), 2);
    word(bytes, 8 * sizeof(float), 2);
    // The length of the format chunk's extension, which is empty. These two bytes make the chunk
    // 18 long instead of 16.
    word(bytes, 0, 2);
    bytes += "data";
    word(bytes, length, 4);
    // The samples go in as they lie in memory, which is the order the file wants on a
    // little-endian machine.
    bytes.append(reinterpret_cast<const char*>(pairs.data()), length);
    // The file is replaced by a rename, which would take the place of a device or a folder as readily.
    if (!IsSoundFileWritable(file)) {
        return engine::Log::Print(stderr, fmt::format("playtest: {} is no regular file\n", file.string()));
    }
    // A true result means that the writing failed.
    if (engine::WriteFileAtomically(file, bytes)) {
        engine::Log::Print(stderr, fmt::format("playtest: {} could not be written\n", file.string()));
    }
}

}  // namespace

// The status is that of the path itself and not of what a link points to, so a symbolic link is
// refused even when it leads to a regular file. A path that does not exist yet is accepted, and
// one whose status cannot be read is refused.
bool IsSoundFileWritable(const std::filesystem::path& file) {
    std::error_code error;
    const auto type = std::filesystem::symlink_status(file, error).type();
    return type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::regular;
}

/// Measures the drawing. It is the last system, so its turns enclose the drawing of all others. Without a window
/// there is none, and reading the processor's clock would cost more than what it measures.
class Player::Stopwatch : public engine::System {
public:
    void PrepareDrawing() override { start = {ProcessorMilliseconds(), AllocationCount()}; }
    void Draw() override {
        spent = {ProcessorMilliseconds() - start.milliseconds, AllocationCount() - start.allocations};
    }

    struct Reading {
        double milliseconds = 0;
        std::uint64_t allocations = 0;
    } start, spent;
};

// The options are copied into the program, because the clock and the seed are read from them
// afterwards. The clock stays null when it is not a virtual one, which Pause checks. The
// complement of the seed gives the player's whims another seed than the game's, yet one that
// follows from it.
Player::Player(engine::ApplicationOptions options, std::filesystem::path soundFile)
    : program(options),
      clock(std::dynamic_pointer_cast<engine::VirtualClock>(options.clock)),
      drawing(program.Engine().Options().display == engine::DisplayMode::Headless
                  ? nullptr
                  : &program.Engine().AddSystem<Stopwatch>()),
      soundFile(std::move(soundFile)),
      whim(~options.seed) {
    // The parameter of the same name has been moved from by now, so the member must be named
    // through this.
    if (!this->soundFile.empty()) sound = &engine::Mixer::Current().MixToMemory();
}

// Play in main.cpp returns normally after a failed command, so what was heard up to the failure is
// written too.
Player::~Player() {
    if (sound) WriteSound(soundFile, heard);
}

void Player::RunFrame() {
    const Stopwatch::Reading start{ProcessorMilliseconds(), AllocationCount()};
    program.Engine().RunFrame();
    // Renders as much sound as the frame lasted, so the recording keeps step with the game's real
    // time. This lies within the measured span and counts towards the frame's cost.
    if (sound) std::ranges::copy(sound->Render(Time::RealDelta()), std::back_inserter(heard));
    const Stopwatch::Reading drawn = drawing ? drawing->spent : Stopwatch::Reading{};
    // Drawing is taken off, so a frame of 12 ms that spent 5 ms drawing is noted as 7 ms.
    observer.NoteFrame(ProcessorMilliseconds() - start.milliseconds - drawn.milliseconds,
                       AllocationCount() - start.allocations - drawn.allocations);
    if (drawing) observer.NoteDrawing();
}

void Player::RunUntil(double seconds, std::string_view goal, const std::function<bool()>& isDone,
                      const std::function<void()>& act) {
    // The goal is tested before the deadline and before any frame. A goal that already holds costs
    // no frame, and one reached by the very last frame still counts.
    for (const double end = Time::ClockNow() + seconds; !isDone(); RunFrame()) {
        if (Time::ClockNow() >= end) throw Failure(fmt::format("{} did not come within {} s", goal, seconds));
        if (act && Time::ClockNow() >= nextGlance) {
            // Set before acting, so the frames that the action runs count towards the interval.
            // The tolerance absorbs rounding: at 50 frames a second five frames make 0.1 s, and a
            // sum a hair short of that would put the glance off to the sixth.
            nextGlance = Time::ClockNow() + GlanceSeconds - Time::Tolerance;
            act();
        }
    }
}

// Runs no frame when the time is zero or negative, which DoubleTap relies on.
void Player::Wait(double seconds) {
    for (const double end = Time::ClockNow() + seconds - Time::Tolerance; Time::ClockNow() < end;) RunFrame();
}

void Player::Pause(double seconds) {
    // Only the virtual clock can be moved forward without running frames.
    if (!clock) throw Failure("a pause needs the virtual clock");
    // A phone runs no frames in the background: the application hears of the pause and of the return, and time passes.
    program.Engine().SetPaused(true);
    clock->Skip(seconds);
    program.Engine().SetPaused(false);
    // The driver's glances keep their rhythm in the time that the application runs.
    nextGlance += seconds;
}

void Player::WaitForWindow(const std::string& key, double seconds) {
    RunUntil(seconds, "the window " + key, [&] { return IsWindowShown(key); });
}

// The goal itself does the tapping: the first test that finds the control taps it and ends the
// wait. Whether the tap clicked anything is not looked at; Press does that.
void Player::Tap(const std::string& control, double seconds) {
    RunUntil(seconds, "the control " + control, [&] { return TryTap(control); });
}

void Player::Press(const std::string& control, double seconds) {
    using engine::PointerRouter;
    using engine::ViewConfiguration;
    std::optional<Vec2> point;
    // Looks the control up anew at each test, so the tap goes to where it is at that moment, and
    // point is set whenever this answers true.
    const auto isDue = [&] {
        point = FindTapPoint(control);
        // A player in a hurry taps again as soon as the tap can no longer be the second half of the last one.
        return point && Time::RealNow() + Time::Tolerance >= lastLift + ViewConfiguration::DoubleTapSeconds;
    };
    // A player whose tap did nothing taps again, for as long as they wait.
    for (const double end = Time::ClockNow() + seconds;;) {
        // Gets only the time that is left, so all attempts together share the one limit.
        RunUntil(end - Time::ClockNow(), "the control " + control, isDue);
        // Read before the tap, since the click may come during the frames that TapAt runs.
        const std::uint64_t clicks = PointerRouter::ClickCount();
        TapAt(*point);
        // A press that comes down while a window comes up over it waits for the window.
        const double patience = Time::RealNow() + ViewConfiguration::QuickTapSeconds;
        while (PointerRouter::ClickCount() == clicks && Time::RealNow() < patience) RunFrame();
        if (PointerRouter::ClickCount() != clicks) return;
        // Noted for each attempt that came to nothing, even when a later one succeeds.
        observer.NoteLostPress(control);
        if (Time::ClockNow() >= end)
            throw Failure(fmt::format("the control {} clicked nothing within {} s", control, seconds));
    }
}

bool Player::TryTap(std::string_view control) {
    const std::optional<Vec2> point = FindTapPoint(control);
    if (point) TapAt(*point);
    return point.has_value();
}

// The gap runs from the start of one tap to the start of the next. At 50 frames a second a tap
// takes 0.04 s, so a gap of 0.1 s leaves 0.06 s to wait; a gap shorter than the tap leaves none.
// All taps go to the point found at the start, and nothing happens if the control is not there.
void Player::DoubleTap(std::string_view control, double gap, int taps) {
    const std::optional<Vec2> point = FindTapPoint(control);
    if (!point) return;
    for (int tap = 0; tap < taps; ++tap) {
        const double start = Time::ClockNow();
        TapAt(*point);
        if (tap + 1 < taps) Wait(start + gap - Time::ClockNow());
    }
}

// A frame runs after the press and another after the release, so the game meets them as separate
// states. The time of the lift is kept for Press, which spaces its taps by it.
void Player::TapAt(Vec2 pixel) {
    Input::PressTouch(pixel);
    RunFrame();
    Input::ReleaseTouch();
    RunFrame();
    lastLift = Time::RealNow();
}

// On a screen of 540x960 the finger comes down at (270, 384) and moves 162 pixels to the side, to
// x = 432 for a swipe to the right. Press, move and release get a frame each.
void Player::Swipe(int direction) {
    const Vec2 size(engine::Screen::Size());
    const Vec2 start(size.x / 2, size.y * 0.4f);
    Input::PressTouch(start);
    RunFrame();
    Input::MoveTouch(start + Vec2(static_cast<float>(direction) * SwipeLength * size.x, 0));
    RunFrame();
    Input::ReleaseTouch();
    RunFrame();
}

void Player::PressBack() {
    Input::PressKey(engine::Key::Escape);
    RunFrame();
    Input::ReleaseKey(engine::Key::Escape);
    RunFrame();
}

// Taps one control at most, the first in the order of WaysOut. The tap runs frames that may change
// the screen, so anything else waits for the next call.
void Player::DismissPopup() {
    for (const char* control : WaysOut) {
        if (TryTap(control)) return;
    }
}

// Waits until the main screen has been ready for a whole second without a break. If "Play" shows
// up at 5.0 s, is gone at 5.6 s and returns at 5.8 s, the wait ends at about 6.8 s.
void Player::Settle() {
    double blockedAt = Time::ClockNow();
    const auto hasCalmed = [&] {
        if (IsLoading() || !FindTapPoint("Play")) blockedAt = Time::ClockNow();
        return Time::ClockNow() - blockedAt >= 1;
    };
    RunUntil(LongestSettling, "the main screen", hasCalmed, [this] { DismissPopup(); });
}

void Player::Steer(Temper temper) {
    DismissPopup();
    // Asked only after the popups, because a tap there runs frames in which the car may go away.
    if (!PlayerCar() || !InputManager::Instance) return;
    const int direction = ChooseSwipe(*PlayerCar(), engine::ToInt(InputManager::CurrentLane()), temper);
    if (direction != 0) Swipe(direction);
}

// The end screen or the end of the given time both finish the drive successfully. Without a time
// the end lies at infinity, and only the end screen counts. The limit of LongestDrive holds in
// either case, and passing it is a failure.
void Player::Drive(Temper temper, std::optional<double> seconds) {
    const double end = Time::ClockNow() + seconds.value_or(engine::Infinity);
    const auto isDone = [end] { return IsWindowShown("End") || Time::ClockNow() >= end; };
    RunUntil(LongestDrive, "the end screen", isDone, [=, this] { Steer(temper); });
}

void Player::DriveUntil(Temper temper, const std::string& key) {
    RunUntil(
        LongestDrive, "the window " + key, [&] { return IsWindowShown(key); }, [=, this] { Steer(temper); });
}

void Player::Reach(const std::string& control) {
    const auto isThere = [&] { return FindTapPoint(control).has_value(); };
    RunUntil(LongestSettling, "the control " + control, isThere, [this] { DismissPopup(); });
}

// Finds the way back from a running level or its end screen: it claims the reward where that is
// offered, and otherwise drives on until the level ends. Settle then makes sure that the main
// screen stays.
void Player::Recover() {
    const auto isBack = [] { return !IsLoading() && FindTapPoint("Play"); };
    RunUntil(LongestDrive, "the main screen", isBack, [this] {
        if (!TryTap("Claim")) Steer(Temper::Careful);
    });
    Settle();
}

void Player::Claim() {
    Reach("Claim");
    // No frame has run since Reach found the control, so it is still there to be tapped.
    TryTap("Claim");
    Settle();
}

// Buys the cheapest upgrade on offer until the balance no longer covers one. All three attributes
// must exist, so the player's car has to be there.
void Player::Shop() {
    constexpr std::pair<AttributeType, const char*> Offers[] = {{AttributeType::Fuel, "UpgradeFuel"},
                                                                {AttributeType::Health, "UpgradeHealth"},
                                                                {AttributeType::GoldMult, "UpgradeGoldMult"}};
    const auto priceOf = [](const auto& offer) {
        const Ref<AttributeBasic> attribute = FindAttribute(offer.first);
        const bool isOffered = !attribute->IsMaxLvl() && FindTapPoint(offer.second);
        // The largest number marks what is at its highest level or has no button, so it is never
        // the cheapest while something else is on offer. With prices of 300 and 200, the third not
        // offered and a balance of 250, the one for 200 is bought.
        return isOffered ? attribute->GetUpgradeCost() : std::numeric_limits<std::int64_t>::max();
    };
    for (;;) {
        const auto& cheapest = *std::ranges::min_element(Offers, {}, priceOf);
        if (priceOf(cheapest) > Balance()) return;
        // The purchase is recognised by the level rising above this one, so it has to be read
        // before the tap.
        const int level = FindAttribute(cheapest.first)->GetCurrLevel();
        TryTap(cheapest.second);
        RunUntil(LongestSettling, "the upgrade", [&] { return FindAttribute(cheapest.first)->GetCurrLevel() > level; });
        // The buttons must be back before prices are compared again, since one that is hidden for
        // a moment would pass for not being on offer.
        Settle();
    }
}

// Acts at random until the time is up, which is checked only between actions. Rolls below 45 tap a
// control, those below 65 any point on the screen, those below 92 swipe, and the rest press back.
// The wait after each is a cubed random number, so 0.5 gives only 0.125 s.
void Player::Monkey(double seconds) {
    for (const double end = Time::ClockNow() + seconds; Time::ClockNow() < end;) {
        const int roll = whim.Range(0, 100);
        const std::vector<Ref<engine::Object>> controls = engine::PointerRouter::TappableControls();
        // Without any control to tap, these rolls fall through to a tap anywhere.
        if (roll < 45 && !controls.empty()) {
            TapAt(engine::PointerRouter::TapPoint(*controls[whim.Range(0, static_cast<int>(controls.size()))]).value());
        } else if (roll < 65) {
            TapAt(Vec2(engine::Screen::Size()) * Vec2{whim.Value(), whim.Value()});
        } else if (roll < 92) {
            Swipe(roll % 2 == 0 ? -1 : 1);
        } else {
            PressBack();
        }
        // Mostly in a hurry, since that is what trips screens up.
        Wait(std::pow(whim.Value(), 3.0f));
    }
}

void Player::AwaitFirstLevel() {
    RunUntil(
        LongestSettling, "the first level", [] { return !IsLoading(); }, [this] { TryTap("Accept"); });
}

// RunUntil tests its goal before running a frame, so the request must leave the loader busy by the
// time it returns, or the wait would end at once.
void Player::Load(const std::string& id, const std::function<void()>& request) {
    request();
    RunUntil(LongestSettling, "the level", [] { return !IsLoading(); });
    // The game puts another level in the place of one that cannot be loaded, so that the player can go on.
    const std::string& loaded = Levels::LevelsHelper::Instance().CurrentLevelId();
    if (loaded != id) throw Failure(fmt::format("the level {} could not be loaded; {} was loaded instead", id, loaded));
}

void Player::LoadLevel(int index) {
    // Once this returns, the loader that the request below uses exists and is idle.
    AwaitFirstLevel();
    const Levels::LevelsHelper& levels = Levels::LevelsHelper::Instance();
    if (index >= levels.GetMaxLvlCount()) {
        throw Failure(
            fmt::format("there is no level {}: they are counted from 0 to {}", index, levels.GetMaxLvlCount() - 1));
    }
    Load(levels.GetLevel(index)->Id(), [index] { LevelLoader::Instance->LoadLevel(index); });
}

void Player::LoadSpecialLevel(const std::string& id) {
    AwaitFirstLevel();
    // Checked beforehand, so an unknown level is reported as such and not as one that was replaced
    // by another.
    if (!Levels::LevelsHelper::Instance().GetLevel(id)) throw Failure("there is no level " + id);
    Load(id, [&id] { LevelLoader::Instance->LoadLevel_Special(id); });
}

void Player::ShowWindow(const std::string& key) {
    if (!Core::UI() || !Core::UI()->ShowWindow(key)) throw Failure("there is no window " + key);
    WaitForWindow(key, LongestSettling);
}

void Player::HideWindow(const std::string& key) {
    const auto window = Core::UI() ? Core::UI()->GetWindow(key) : nullptr;
    if (!window) throw Failure("there is no window " + key);
    window->Hide();
    RunUntil(LongestSettling, "the hiding of " + key, [&] { return window->IsHidden(); });
}

// Needs only the store and not a level, so it waits for less than AwaitFirstLevel does.
void Player::AddGold(std::int64_t amount) {
    RunUntil(LongestSettling, "the store", &Core::IsInitialized, [this] { TryTap("Accept"); });
    Core::Store()->AddCurrency(amount);
}

void Player::Shot(const std::string& file) {
    engine::Graphics::TakePicture().SavePng(file);
    // RunFrame notes the drawing counts only when there is a Stopwatch; here they are noted in
    // either case.
    observer.NoteDrawing();
}

}  // namespace playtest
