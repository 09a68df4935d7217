/*
 * Stores what the benchmark measures in the key-value store and reads it back. While subscribed to
 * the events of `Benchmark`, it saves each reported value along with a mark, which it finds by
 * placing the value in the bands that the config lists for that parameter. The end of the
 * benchmark writes a key of its own, by which later launches know that they can skip it.
 */
#include "states/benchmarking/result_saver.h"

#include <algorithm>

#include "core/config/config.h"
#include "core/core.h"
#include "engine/platform/key_value_store.h"
#include "engine/runtime/log.h"
#include "states/benchmarking/benchmark.h"
#include "states/benchmarking/benchmarking_config.h"

namespace Benchmarking {

namespace Config {

void BenchmarkThreshold::Describe(engine::Type<BenchmarkThreshold>& type) {
    type.Field("ThresholdLabel", &BenchmarkThreshold::thresholdLabel);
    type.Field("BottomPercent", &BenchmarkThreshold::bottomPercent);
    type.Field("TopPercent", &BenchmarkThreshold::topPercent);
}

void BenchmarkParameter::Describe(engine::Type<BenchmarkParameter>& type) {
    type.Field("ParameterID", &BenchmarkParameter::parameterId);
    type.Field("MaximalThresholdValue", &BenchmarkParameter::maximalThresholdValue);
    type.Field("ThresholdList", &BenchmarkParameter::thresholdList);
}

void BenchmarkingConfig::Describe(engine::Type<BenchmarkingConfig>& type) {
    type.Base<ConfigNode>();
    type.Field("BenchmarkOnEveryLaunch", &BenchmarkingConfig::benchmarkOnEveryLaunch);
    type.Field("BenchmarkParameters", &BenchmarkingConfig::benchmarkParameters);
}

}  // namespace Config

namespace {

using engine::KeyValueStore;

constexpr const char* BenchmarkDoneKey = "BENCHMARK_DONE";
// A parameter "CPU" has its mark under "BENCHMARK_CPU" and its value under "BENCHMARK_VALUE_CPU".
constexpr const char* MarkPrefix = "BENCHMARK_";
constexpr const char* ValuePrefix = "BENCHMARK_VALUE_";

engine::Subscription measurementSubscription = engine::Subscription::None;
engine::Subscription benchmarkSubscription = engine::Subscription::None;

std::shared_ptr<Config::BenchmarkingConfig> Node() {
    return Core::Config()->GetConfigNode<Config::BenchmarkingConfig>(Config::BenchmarkingConfig::ConfigKey);
}

// A missing record is only logged. The key is returned all the same, and the caller gets what the
// store gives for an absent key.
std::string KeyToRead(const char* prefix, const std::string& parameterId) {
    std::string key = prefix + parameterId;
    if (!KeyValueStore::HasKey(key)) engine::Log::Error("There is no record for key: {}", parameterId);
    return key;
}

}  // namespace

void ResultSaver::Initialize() {
    // Drops earlier subscriptions first, so that initializing twice does not save each result
    // twice.
    Deinitialize();
    measurementSubscription = Benchmark::FinishedMeasurement.AddUnowned(&OnFinishedMeasurement);
    benchmarkSubscription = Benchmark::FinishedBenchmark.AddUnowned(&OnFinishedBenchmark);
}

// Runs when the benchmark finishes and again when the run that started it ends.
void ResultSaver::Deinitialize() {
    Benchmark::FinishedMeasurement.Remove(measurementSubscription);
    Benchmark::FinishedBenchmark.Remove(benchmarkSubscription);
}

bool ResultSaver::IsBenchmarkDone() {
    // With `benchmarkOnEveryLaunch` set, the stored key does not matter.
    return !Node()->benchmarkOnEveryLaunch && KeyValueStore::HasKey(BenchmarkDoneKey);
}

// Looks for the mark and not the value, so a parameter that was measured but fell into no band has
// no record here.
bool ResultSaver::HasRecord(const std::string& parameterId) {
    return KeyValueStore::HasKey(MarkPrefix + parameterId);
}

void ResultSaver::ReadRecord(const std::string& parameterId, std::string& mark) {
    mark = KeyValueStore::GetString(KeyToRead(MarkPrefix, parameterId));
}

void ResultSaver::ReadRecord(const std::string& parameterId, float& value) {
    value = KeyValueStore::GetFloat(KeyToRead(ValuePrefix, parameterId));
}

void ResultSaver::SaveRecord(const std::string& parameterId, const std::string& mark) {
    KeyValueStore::SetString(MarkPrefix + parameterId, mark);
}

void ResultSaver::SaveRecord(const std::string& parameterId, float value) {
    KeyValueStore::SetFloat(ValuePrefix + parameterId, value);
}

std::string ResultSaver::CompareWithConfig(const std::string& parameterId, float value) {
    return GetResultMark(parameterId, value, Node()->benchmarkParameters);
}

// Both limits belong to a band, and a later match replaces an earlier one. With a reference value
// of 300 and bands of 0 to 25 and 25 to 50 percent, 75 lies in both and gets the second mark. The
// result is empty for an unknown parameter or a value outside the bands.
std::string ResultSaver::GetResultMark(const std::string& parameterId, float value,
                                       const std::vector<Config::BenchmarkParameter>& parameters) {
    const auto parameter = std::ranges::find(parameters, parameterId, &Config::BenchmarkParameter::parameterId);
    if (parameter == parameters.end()) {
        engine::Log::Warning("Parameter of ID {} NOT FOUND in config!", parameterId);
        return {};
    }
    std::string mark;
    for (const Config::BenchmarkThreshold& band : parameter->thresholdList) {
        // Compares addresses, so that a band with the same contents as the last is not taken for
        // it.
        const bool isLast = &band == &parameter->thresholdList.back();
        if (value < GetRealValue(band.bottomPercent, parameter->maximalThresholdValue)) continue;
        // The last band has no upper limit: a value above the reference still gets its mark.
        if (!isLast && value > GetRealValue(band.topPercent, parameter->maximalThresholdValue)) continue;
        mark = band.thresholdLabel;
    }
    return mark;
}

void ResultSaver::OnFinishedMeasurement(const std::string& parameterId, float value) {
    const std::string mark = CompareWithConfig(parameterId, value);
    SaveRecord(parameterId, value);
    // Without a mark the value alone is stored, and a mark from an earlier run stays as it was.
    if (!mark.empty()) SaveRecord(parameterId, mark);
    engine::Log::Info("Saved {} with result: {} and on mark: {}", parameterId, value, mark);
}

void ResultSaver::OnFinishedBenchmark() {
    // Written only at the end, so a benchmark that was broken off does not count as done.
    KeyValueStore::SetInt(BenchmarkDoneKey, 1);
    Deinitialize();
}

}  // namespace Benchmarking
