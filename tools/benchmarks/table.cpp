/*
 * Turns the runs that Google Benchmark reports into a table of named figures, each beside its
 * target. The library calls ReportContext first, ReportRuns as results come in and Finalize last;
 * ReportRuns fills the map `runs`, which Finalize and FailedCount read. Finalize walks the list of
 * figures in its order, takes each measure from its run, relates it to a baseline where there is
 * one, scales it and checks it against the bound. Benchmarks that no figure touches follow with
 * their plain time.
 */
#include "benchmarks/table.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <set>

#include <fmt/core.h>
#include <sched.h>

#include "benchmarks/registration.h"

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// AtMost and AtLeast let the target itself pass, Under does not. A target of 0 allocations
// therefore needs AtMost, as no count is under 0. None shows the figure without judging it.
enum class Bound { None, AtMost, Under, AtLeast };

/// What a benchmark measured, and what it should have. The time of a run is that of one iteration in seconds, the
/// processor's when the benchmark says so; a counter is in its own unit. `scale` turns either into `unit`.
struct Figure {
    // Printed as it is, in the table's first column.
    const char* label;
    // Must equal the name that ReportRuns builds, arguments included, such as
    // "FrameWithFiveCars/10". A figure whose name matches no run is silently left out of the
    // table.
    const char* benchmark;
    /// "time", or the name of a counter.
    const char* measure;
    // Empty for a plain count, which then gets no space after the number.
    const char* unit;
    // Applied last, after any baseline. A time of 0.00012 s with Milliseconds gives 0.12 ms; a
    // percentage has no unit left to turn and keeps 1.
    double scale = 1;
    Bound bound = Bound::None;
    // Compared with the scaled value, so it is in `unit`: 0.15 with "ms", or 10 for ten percent
    // over a baseline.
    double target = 0;
    /// With one, the figure is how much more the benchmark's measure is than this one's, in percent.
    const char* baseline = nullptr;
    /// With one, the baseline has this many times fewer elements, and the figure is how many times more each element
    /// costs in the benchmark than in the baseline.
    double sizeRatio = 0;
    /// With one, the figure misses its target on this machine for that reason, which is no fault of ours.
    const char* expectedMiss = nullptr;
};

// Factors from seconds. The inverse of this one also takes a counter in microseconds to
// milliseconds: 850 becomes 0.85.
constexpr double Milliseconds = 1e3;
constexpr double Microseconds = 1e6;
/// "Nothing" for a difference between two runs: no more than they vary by from one start to the next.
constexpr double Noise = 10;

// clang-format off
const Figure Figures[] = {
    // The game as it is played, on whichever level costs the most.
    {"Frame without drawing, heaviest level: mean", "FrameOfTheHeaviestLevel", "meanMs", "ms", 1, Bound::AtMost, 0.15},
    {"Frame without drawing, heaviest level: 99th percentile", "FrameOfTheHeaviestLevel", "p99Ms", "ms", 1, Bound::AtMost, 1},
    {"Heaviest level: seconds of play per processor second", "FrameOfTheHeaviestLevel", "timesRealTime", "x"},
    {"Careful drive: frames that allocate, after the first seconds", "AllocatingFramesOfACarefulDrive", "allocatingPercent", "%", 1, Bound::Under, 5},
    {"Memory without graphics, any level", "FrameOfTheHeaviestLevel", "residentMB", "MB", 1, Bound::Under, 50},
    {"Draw calls at high quality, heaviest level", "DrawingOfTheHeaviestLevel", "drawCalls", "", 1, Bound::AtMost, 150},
    {"Triangles at high quality, heaviest level", "DrawingOfTheHeaviestLevel", "triangles", "", 1, Bound::AtMost, 60'000},
    {"Draw calls at 540x960: first start", "DrawingAtScreenSize/540/960", "firstStartCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 540x960: play, every level", "DrawingAtScreenSize/540/960", "playCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 768x1024: first start", "DrawingAtScreenSize/768/1024", "firstStartCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 768x1024: play, every level", "DrawingAtScreenSize/768/1024", "playCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 1080x1920: first start", "DrawingAtScreenSize/1080/1920", "firstStartCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 1080x1920: play, every level", "DrawingAtScreenSize/1080/1920", "playCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 540x1260: first start", "DrawingAtScreenSize/540/1260", "firstStartCalls", "", 1, Bound::AtMost, 150},
    {"Draw calls at 540x1260: play, every level", "DrawingAtScreenSize/540/1260", "playCalls", "", 1, Bound::AtMost, 150},
    {"Memory with drawing at 540x960", "DrawingAtScreenSize/540/960", "residentMB", "MB"},
    {"Low quality at 540x960, software rasteriser", "LowQualityOnTheLastLevel", "framesPerSecond", "fps", 1, Bound::AtLeast, 30},
    {"Process start to main screen, processor", "ProcessStartToMainScreen", "time", "ms", Milliseconds, Bound::Under, 500},
    {"Later start to main screen", "LaterStartToMainScreen", "time", "ms", Milliseconds, Bound::Under, 500},
    {"First process start to main screen over a later one, wall time", "FirstProcessStartToMainScreen", "time", "%", 1, Bound::AtMost, 50, "LaterProcessStartToMainScreen"},
    {"Level load", "LevelLoad", "time", "ms", Milliseconds, Bound::Under, 100},

    // Driving: the player and four bots at full speed.
    {"Frame with five cars: mean", "FrameWithFiveCars/1", "time", "ms", Milliseconds, Bound::AtMost, 0.15},
    {"Frame with five cars: 99th percentile", "FrameWithFiveCars/1", "p99Us", "ms", 1 / Milliseconds, Bound::AtMost, 1},
    {"Frame with five cars: allocations", "FrameWithFiveCars/1", "allocations", "", 1, Bound::AtMost, 0},
    {"Frame with five cars: 10 km road over 1 km", "FrameWithFiveCars/10", "time", "%", 1, Bound::AtMost, Noise, "FrameWithFiveCars/1"},
    {"Worst frame of a crash", "WorstFrameOfACrash", "time", "ms", Milliseconds, Bound::Under, 3},
    {"Dent in 5,000 vertices, processor", "DentIn5000Vertices", "time", "ms", Milliseconds, Bound::Under, 0.3},
    {"Frame with 7 parts at rest over none", "FrameWithDebrisAtRest/7", "time", "%", 1, Bound::AtMost, Noise, "FrameWithDebrisAtRest/0"},
    {"Step of a crash among debris", "StepOfACrashAmongDebris", "time", "ms", Milliseconds},
    {"Frame of a steady HUD: allocations", "FrameOfSteadyHud", "allocations", "", 1, Bound::AtMost, 0},

    // The engine.
    {"Step with five cars: 2,000 resting colliders over none", "StepWithFiveCars/2000", "time", "%", 1, Bound::Under, 10, "StepWithFiveCars/0"},
    {"Step with five cars and 2,000 colliders: allocations", "StepWithFiveCars/2000", "allocations", "", 1, Bound::AtMost, 0},
    {"Drawn frame at low quality, 1 km road", "DrawFrame/Low/metres:1000", "time", "ms", Milliseconds},
    {"Drawn frame at low quality: 10 km road over 1 km", "DrawFrame/Low/metres:10000", "time", "%", 1, Bound::AtMost, Noise, "DrawFrame/Low/metres:1000"},
    {"Drawn frame at high quality, 1 km road", "DrawFrame/High/metres:1000", "time", "ms", Milliseconds},
    {"Drawn frame at high quality: draw calls", "DrawFrame/High/metres:1000", "drawCalls", ""},
    {"Drawn frame at high quality: triangles", "DrawFrame/High/metres:1000", "triangles", ""},
    {"Drawn frame at high quality: allocations", "DrawFrame/High/metres:1000", "allocations", "", 1, Bound::AtMost, 0, nullptr, 0, "the software rasteriser allocates them"},
    {"Full screen of UI: draw calls", "DrawnFrameOfIdleScreen", "drawCalls", "", 1, Bound::AtMost, 20},
    {"Idle screen: frame", "FrameOfIdleScreen", "time", "µs", Microseconds},
    {"Idle screen: allocations", "FrameOfIdleScreen", "allocations", "", 1, Bound::AtMost, 0},
    {"Idle message window: allocations, so no layout", "FrameOfIdleMessage", "allocations", "", 1, Bound::AtMost, 0},
    {"Label of 2,000 characters laid out", "FitLabelOf2000Characters", "time", "ms", Milliseconds, Bound::Under, 1},
    {"Sentence fitted to its box", "FitSentence", "time", "µs", Microseconds},
    {"Pointer target found", "FindPointerTarget", "time", "µs", Microseconds},

    // The framework and the SDK.
    {"JSON configuration of 1 MB read", "ReadJsonConfiguration/1048576", "bytes_per_second", "MB/s", 1e-6, Bound::AtLeast, 50},
    {"JSON read: cost per byte at 4 MB over 64 KB", "ReadJsonConfiguration/4194304", "time", "x", 1, Bound::None, 0, "ReadJsonConfiguration/65536", 64},
    {"Event raised to ten handlers: allocations", "RaiseEventWithTenHandlers", "allocations", "", 1, Bound::AtMost, 0},
    {"Ref followed: allocations", "FollowRef", "allocations", "", 1, Bound::AtMost, 0},
    {"Frame with 1,000 routines resumed: allocations", "FrameWithThousandRoutines", "allocations", "", 1, Bound::AtMost, 0},
    {"A routine, a task and a tween started and ended: allocations", "StartAndEndCoroutines", "allocations", "", 1, Bound::AtMost, 0},
    {"Frame with 10,000 idle objects over none", "FrameWithIdleObjects/10000", "time", "%", 1, Bound::AtMost, Noise, "FrameWithIdleObjects/0"},
    {"Container of 1,000 properties saved", "SerializeContainer/1000", "time", "ms", Milliseconds, Bound::Under, 1},
    {"Container saved: cost per property at 100,000 over 1,000", "SerializeContainer/100000", "time", "x", 1, Bound::None, 0, "SerializeContainer/1000", 100},
    {"Container of 1,000 properties loaded", "DeserializeContainer/1000", "time", "ms", Milliseconds, Bound::Under, 2},
    {"Container loaded: cost per property at 100,000 over 1,000", "DeserializeContainer/100000", "time", "x", 1, Bound::None, 0, "DeserializeContainer/1000", 100},
    {"Saved property changed, of 300", "ChangeSavedProperty/300", "time", "ms", Milliseconds},
    {"Framework and SDK started", "StartCoreAndSdk", "time", "ms", Milliseconds, Bound::Under, 20},
    {"Frame of driving with the SDK running: allocations", "FrameOfDrivingWithSdkRunning", "allocations", "", 1, Bound::AtMost, 0},
};
// clang-format on

double SecondsPerUnit(benchmark::TimeUnit unit) {
    // The library gives a run's adjusted times in the unit that the benchmark chose, so 0.12 in
    // milliseconds has to become 0.00012 s before it can meet a scale or a baseline in another
    // unit.
    switch (unit) {
        case benchmark::kNanosecond: return 1e-9;
        case benchmark::kMicrosecond: return 1e-6;
        case benchmark::kMillisecond: return 1e-3;
        case benchmark::kSecond: return 1;
    }
    return 1;
}

/// The processor's time where the benchmark measures it, else the time that passed; per iteration, in seconds.
double Seconds(const Run& run) {
    // MeasureProcessCPUTime puts this type in the name. Together with UseRealTime the type reads
    // "process_time/real_time", which is not equal, so such a run is taken by the time that
    // passed.
    const bool processor = run.run_name.time_type == "process_time";
    return (processor ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime()) * SecondsPerUnit(run.time_unit);
}

// Gives nothing when the run has no counter of that name, and Finalize then leaves the figure out.
// A rate such as bytes_per_second has already been worked out by the library and is read like any
// other counter.
std::optional<double> Measure(const Run& run, std::string_view measure) {
    if (measure == "time") return Seconds(run);
    const auto counter = run.counters.find(std::string(measure));
    if (counter == run.counters.end()) return std::nullopt;
    return counter->second.value;
}

/// A whole number as it is, anything else to three significant digits, with no exponent.
std::string Format(double value) {
    // Infinity and NaN must leave here, before the logarithm and the cast to int. Zero leaves here
    // too, as a whole number. Whole numbers from a billion up go on, and are printed below without
    // decimals or an exponent.
    if (!std::isfinite(value) || (value == std::round(value) && std::abs(value) < 1e9)) return fmt::format("{}", value);
    // The logarithm gives the place of the first digit: 0.01234 has -2, so four decimals and
    // 0.0123; 45.67 has 1, so one decimal and 45.7. From 100 up no decimals are left, and 1234.6
    // becomes 1235.
    const int digits = std::max(0, 2 - static_cast<int>(std::floor(std::log10(std::abs(value)))));
    return fmt::format("{:.{}f}", value, digits);
}

std::string TargetText(const Figure& figure) {
    // The figures with a size ratio have no bound in the list, so this text is for the reader
    // alone and takes no part in the verdict.
    if (figure.sizeRatio > 0) return "1 (linear)";
    const std::string value = Format(figure.target) + (*figure.unit ? " " : "") + figure.unit;
    switch (figure.bound) {
        case Bound::None: return "";
        // The plus marks a difference from a baseline: such a target reads "at most +10 %", a
        // plain one "at most 0.15 ms".
        case Bound::AtMost: return (figure.baseline ? "at most +" : "at most ") + value;
        case Bound::Under: return (figure.baseline ? "under +" : "under ") + value;
        case Bound::AtLeast: return "at least " + value;
    }
    return "";
}

// Takes the value after scaling. NaN, which a zero divided by a zero baseline gives, fails each
// comparison, so a figure with a bound then counts as missed.
bool Meets(const Figure& figure, double value) {
    switch (figure.bound) {
        case Bound::None: return true;
        case Bound::AtMost: return value <= figure.target;
        case Bound::Under: return value < figure.target;
        case Bound::AtLeast: return value >= figure.target;
    }
    return true;
}

}  // namespace

bool TableReporter::ReportContext(const Context& context) {
    // The processors that this process may run on, which a container or a mask of processors makes fewer than the
    // machine's.
    cpu_set_t allowed;
    // The call gives 0 when it has filled the mask. It fails where the kernel knows more
    // processors than a cpu_set_t has room for, and the machine's own count is used instead.
    const int usable =
        sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : context.cpu_info.num_cpus;
    // Empty when the process may run on them all. With 4 allowed of 16, the line ends "on 4
    // processors of the machine's 16".
    const std::string machine =
        usable == context.cpu_info.num_cpus ? "" : fmt::format(" of the machine's {}", context.cpu_info.num_cpus);
    // There is no line break at the end, because the dots of ReportRuns follow on the same line
    // and Finalize ends it.
    GetErrorStream() << fmt::format("Running the benchmarks{} on {} processors{}", IsShortRun() ? " once each" : "",
                                    usable, machine)
                     << std::flush;
    // With false, the library would run no benchmarks.
    return true;
}

// Counts benchmarks and not repetitions, as the map holds one run for each name, and looks only at
// the run that was kept.
int TableReporter::FailedCount() const {
    return static_cast<int>(std::ranges::count_if(runs, [](const auto& named) { return named.second.error_occurred; }));
}

void TableReporter::ReportRuns(const std::vector<Run>& reported) {
    for (const Run& run : reported) {
        // With repetitions the library also reports their mean, median and the like, under the
        // same run name. Those are no repetitions, and would compete here for the place of the
        // fastest.
        if (run.run_type != Run::RT_Iteration) continue;
        // Built from two parts of the name only. The full name also carries settings, such as
        // "StartCoreAndSdk/iterations:20", and would no longer match the list of figures.
        const std::string name =
            run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        // The first run of a name goes in whatever its result, since try_emplace leaves an
        // existing entry alone. A later one replaces it only if it succeeded and was faster: of 5,
        // 4 and 6 ms, the one of 4 stays. The run is replaced whole, so that its counters and its
        // time belong to the same repetition.
        const auto [kept, added] = runs.try_emplace(name, run);
        if (!added && !run.error_occurred && Seconds(run) < Seconds(kept->second)) kept->second = run;
    }
    GetErrorStream() << '.' << std::flush;
}

void TableReporter::Finalize() {
    // Widths are minimums: a longer text is not cut but pushes the rest of its line to the right.
    // The last column has no width, as it takes verdicts and error messages of any length.
    constexpr std::string_view Row = "{:<62} {:>12} {:<22} {}\n";
    GetErrorStream() << '\n';
    std::ostream& out = GetOutputStream();
    out << fmt::format(Row, "Figure", "Measured", " Target", "");
    // What the figures have dealt with, by full name and by function, so that the loop at the end
    // does not list it again.
    std::set<std::string, std::less<>> shown;
    int missed = 0;
    int expected = 0;
    for (const Figure& figure : Figures) {
        const auto run = runs.find(figure.benchmark);
        // Happens whenever only some benchmarks are run, as with a filter on the command line.
        if (run == runs.end()) continue;
        // The function's name goes in as well, so a figure on "FrameWithFiveCars/1" also keeps the
        // function's other sizes out of the list at the end. This comes before the checks below,
        // so a figure that they drop does not bring its run back there.
        shown.insert({run->first, run->second.run_name.function_name});
        if (figure.baseline) shown.insert(figure.baseline);
        // The end of the map stands both for a figure without a baseline and for a baseline that
        // did not run; `figure.baseline` tells the two apart below.
        const auto baseline = figure.baseline ? runs.find(figure.baseline) : runs.end();
        // A figure that compares with a baseline that failed has nothing to compare with.
        const bool hasBaselineFailed = baseline != runs.end() && baseline->second.error_occurred;
        if (run->second.error_occurred || hasBaselineFailed) {
            // The benchmark's own message goes first; the baseline's is shown only when the
            // benchmark itself succeeded.
            const Run& failed = run->second.error_occurred ? run->second : baseline->second;
            out << fmt::format(Row, figure.label, "failed", "", failed.error_message);
            // Counted per figure, so one failed benchmark that several figures rest on adds
            // several misses, while FailedCount counts it once.
            ++missed;
            continue;
        }
        std::optional<double> value = Measure(run->second, figure.measure);
        if (value && figure.baseline) {
            const std::optional<double> base =
                baseline == runs.end() ? std::nullopt : Measure(baseline->second, figure.measure);
            // The baseline did not run or lacks the counter. Going on would print the plain
            // measure as if it were a percentage or a ratio.
            if (!base) continue;
            // Both measures are still unscaled here, so their units cancel out. Without a size
            // ratio, 0.11 over 0.10 is 1.1, or 10 percent more. With a ratio of 100, 60 ms over
            // 0.5 ms is 120 times the time, and so 1.2 times the cost per element.
            value = figure.sizeRatio > 0 ? *value / *base / figure.sizeRatio : (*value / *base - 1) * 100;
        }
        if (!value) continue;
        const double scaled = *value * figure.scale;
        // A negative difference brings its own sign, and a size ratio is a plain factor that needs
        // none.
        const std::string measured = (figure.baseline && figure.sizeRatio == 0 && scaled >= 0 ? "+" : "") +
                                     Format(scaled) + (*figure.unit ? " " : "") + figure.unit;
        // A short run measures nothing, so it judges nothing either.
        if (IsShortRun()) {
            out << fmt::format(Row, figure.label, measured, " " + TargetText(figure), "");
            continue;
        }
        const bool meets = Meets(figure, scaled);
        // Only a miss can be an expected one: a figure that has a reason but meets its target is
        // shown as "ok".
        const bool isExpected = !meets && figure.expectedMiss;
        // Each miss goes into one of the two counts, so an expected one does not raise the number
        // of misses in the closing line.
        missed += meets || isExpected ? 0 : 1;
        expected += isExpected ? 1 : 0;
        const std::string verdict = meets        ? "ok"
                                    : isExpected ? fmt::format("missed, as expected: {}", figure.expectedMiss)
                                                 : "MISSED";
        // Meets is true without a bound, so the verdict would say "ok" of a figure that nothing
        // has judged; the column stays empty instead.
        out << fmt::format(Row, figure.label, measured, " " + TargetText(figure),
                           figure.bound == Bound::None ? "" : verdict);
    }
    // The map is sorted, so these come in the order of their names and not in the order in which
    // they ran.
    for (const auto& [name, run] : runs) {
        if (shown.contains(name) || shown.contains(run.run_name.function_name)) continue;
        // The time of a failed run means nothing, so its message, in the last column, takes the
        // place of the number.
        const std::string measured = run.error_occurred ? "failed" : Format(Seconds(run) * Milliseconds) + " ms";
        out << fmt::format(Row, name, measured, "", run.error_message);
    }
    out << '\n';
    if (IsShortRun()) {
        out << "This was a short run, one iteration of each benchmark at its smallest size: it shows that they run, "
               "and its figures measure nothing, so none is held to its target.\n";
    } else {
        out << fmt::format("{} of the figures missed their targets{}. \"Nothing\" between two runs is within {}%.\n",
                           missed, expected > 0 ? fmt::format(", and {} more as expected", expected) : "", Noise);
    }
    // Also told after a short run, and not the same as the misses: it includes failed benchmarks
    // that no figure names.
    if (const int failed = FailedCount(); failed > 0) out << fmt::format("{} of the benchmarks failed.\n", failed);
}
