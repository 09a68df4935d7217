#pragma once

#include <string>
#include <vector>

namespace Benchmarking {

namespace Config {
struct BenchmarkParameter;
}

/// Keeps the benchmark's results in the key-value store, each as a number and as the mark of its band.
class ResultSaver {
public:
    /// Starts and stops listening to the benchmark.
    static void Initialize();
    static void Deinitialize();

    /// Always false when the node asks for a benchmark on every launch.
    static bool IsBenchmarkDone();

    static bool HasRecord(const std::string& parameterId);
    /// A missing record is logged as an error and reads as "" or 0.
    static void ReadRecord(const std::string& parameterId, std::string& mark);
    static void ReadRecord(const std::string& parameterId, float& value);
    static void SaveRecord(const std::string& parameterId, const std::string& mark);
    static void SaveRecord(const std::string& parameterId, float value);

    /// The mark of a value by the bands of the node "Benchmarking".
    static std::string CompareWithConfig(const std::string& parameterId, float value);
    /// The label of the last band that holds the value, or "". Limits are inclusive, and the last band has no top.
    static std::string GetResultMark(const std::string& parameterId, float value,
                                     const std::vector<Config::BenchmarkParameter>& parameters);
    static float GetRealValue(int percent, float max) { return max * (static_cast<float>(percent) * 0.01f); }

private:
    static void OnFinishedMeasurement(const std::string& parameterId, float value);
    static void OnFinishedBenchmark();
};

}  // namespace Benchmarking
