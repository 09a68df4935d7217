/*
 * Runs the benchmark through its state and scene and checks the records, marks and target frame
 * rate that it leaves behind. Request starts it, Finishes waits up to three seconds for its
 * callback, and Value reads a stored record. While it measures, the target frame rate is something
 * other than 60, and several tests wait for that change to know that it is under way. Results
 * outlive RestartProgram, so a second run can be finished before it begins.
 */
#include "states/benchmarking/benchmark.h"

#include "core/host/frame_hook_host.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scenes.h"
#include "states/benchmarking/benchmarking_config.h"
#include "states/benchmarking/result_saver.h"
#include "states/support/states_test.h"

namespace {

using namespace Benchmarking;
using engine::KeyValueStore;
using engine::Time;

/// Measures with the packaged scene.
class BenchmarkTest : public StatesTest {
protected:
    void Start() {
        Boot(R"({"states": {"states": [{"identifier": "benchmark", "type": "Benchmarking.BenchmarkingState",
                                       "scenes": ["Benchmark"], "activeSceneIndex": -1}]},
                 "Benchmarking": {"BenchmarkParameters": [{"ParameterID": "FPS", "MaximalThresholdValue": 60,
                    "ThresholdList": [{"ThresholdLabel": "Low", "TopPercent": 75},
                                      {"ThresholdLabel": "High", "BottomPercent": 75}]}]}})");
    }

    void Request() {
        Core::FrameHookHost()->StartRoutine(Benchmark::RunBenchmarking([this] { ++finishes; }));
    }

    bool Finishes() {
        return RunUntil([this] { return finishes > 0; }, 3);
    }

    // ReadRecord leaves the variable alone when there is no record, so an unknown parameter gives
    // 0.
    static float Value(const std::string& parameter) {
        float value = 0;
        ResultSaver::ReadRecord(parameter, value);
        return value;
    }

    int finishes = 0;
};

TEST_F(BenchmarkTest, RunsOnceAndKeepsItsResults) {
    framesPerSecond = 30;
    Start();
    Request();
    // Refused while the first request runs, and its callback is not called: the count stays at 1.
    Request();
    // A game that stands still behind a popup is measured all the same.
    Time::SetScale(0);
    ASSERT_TRUE(Finishes());
    RunFrames(5);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(Time::TargetFrameRate(), 60);

    RestartProgram();
    Request();
    // Already true without a single frame, because the stored results end the request at once. The
    // state is never entered.
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(ActiveState(), "CoreIdle");
    std::string mark;
    ResultSaver::ReadRecord("FPS", mark);
    // 30 of at most 60 frames is 50 percent, which lies in the band below 75.
    EXPECT_EQ(mark, "Low");
    EXPECT_NEAR(Value("FPS"), 30, 0.01);
    EXPECT_GT(Value("RAM"), 0);
    EXPECT_GT(Value("TIME"), 0);
    EXPECT_EQ(Value("Sound"), 0);
    ExpectError("There is no record for key: Sound");
}

TEST_F(BenchmarkTest, ASlowDeviceIsNotKeptWaiting) {
    framesPerSecond = 5;
    Start();
    Request();
    ASSERT_TRUE(RunUntil([] { return Time::TargetFrameRate() != 60; }));
    ASSERT_TRUE(Finishes());
    EXPECT_NEAR(Value("FPS"), 5, 0.01);
}

TEST_F(BenchmarkTest, LeavesAFrameRateThatTheGameSetMeanwhile) {
    Start();
    Request();
    ASSERT_TRUE(RunUntil([] { return Time::TargetFrameRate() != 60; }));
    // The benchmark may put the old rate back only if nobody has changed it since; here 30 has to
    // stay.
    Time::SetTargetFrameRate(30);
    ASSERT_TRUE(Finishes());
    EXPECT_EQ(Time::TargetFrameRate(), 30);
}

TEST_F(BenchmarkTest, ADestroyedBenchmarkEndsWithoutCountingAsDone) {
    Start();
    Request();
    ASSERT_TRUE(RunUntil([] { return Time::TargetFrameRate() != 60; }));
    WriteContent("scenes/Empty.json", R"({"objects": []})");
    // Loading another scene destroys the benchmark in mid-measurement. The caller still hears that
    // it ended and the frame rate is restored, but it can be run again.
    engine::Scenes::Load("Empty");
    ASSERT_TRUE(Finishes());
    EXPECT_FALSE(Benchmark::IsRunning());
    EXPECT_FALSE(ResultSaver::IsBenchmarkDone());
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(BenchmarkTest, ZeroDurationsAndEmptyScenesEnd) {
    // No durations are given, so nothing is measured and the result has to be 0, not a division by
    // zero.
    WriteContent("scenes/Benchmark.json", R"({"objects": [{"components": {
        "Benchmarking.Benchmark": {"benchmarkMeasurements": ["."]}, "MeasurementGPU": {"parameterID": "FPS"}}}]})");
    Start();
    Request();
    ASSERT_TRUE(Finishes());
    EXPECT_EQ(Value("FPS"), 0);

    // Otherwise the next request would end at once and never load the empty scene.
    KeyValueStore::DeleteKey("BENCHMARK_DONE");
    WriteContent("scenes/Benchmark.json", R"({"objects": []})");
    RestartProgram();
    // Finishes would be true straight away with the old count.
    finishes = 0;
    Request();
    EXPECT_TRUE(Finishes());
}

TEST_F(BenchmarkTest, MarksGoByTheLastBandThatHoldsTheValue) {
    const std::vector<Config::BenchmarkParameter> parameters = {
        {"FPS", 60, {{"L", 0, 50}, {"M", 50, 80}, {"H", 80, 100}}}};
    // 20 of 60 is 33 percent and falls in L. 48 is exactly 80 percent, which both M and H hold,
    // and the later one wins. 1000 is taken as 100 percent, while a negative value gets no mark.
    for (const auto& [value, mark] : {std::pair{-1.0f, ""}, {20, "L"}, {30, "M"}, {48, "H"}, {1000, "H"}}) {
        EXPECT_EQ(ResultSaver::GetResultMark("FPS", value, parameters), mark) << value;
    }
    EXPECT_EQ(ResultSaver::GetResultMark("CPU", 20, parameters), "");
}

using BenchmarkThreadsTest = BenchmarkTest;

TEST_F(BenchmarkThreadsTest, CoresCountOnTheRealClockAndStopAtQuit) {
    framesPerSecond = 0;
    Start();
    Request();
    ASSERT_TRUE(RunUntilOtherThreads([] { return KeyValueStore::HasKey("BENCHMARK_VALUE_CPU"); }));
    EXPECT_GT(Value("CPU"), 0);

    RestartProgram();
    Request();
    // Waits for the scene, so that Stop comes while the benchmark runs.
    ASSERT_TRUE(RunUntilOtherThreads([] { return static_cast<bool>(engine::Scenes::Find("Benchmark")); }));
    RunFrames(2);
    Stop();
    EXPECT_FALSE(Benchmark::IsRunning());
}

}  // namespace
