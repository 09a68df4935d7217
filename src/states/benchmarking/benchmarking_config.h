#pragma once

#include <string>
#include <vector>

#include "core/config/config_node.h"

namespace Benchmarking::Config {

/// A band of values that share a mark. Its limits are percentages of the parameter's reference value.
struct BenchmarkThreshold {
    static void Describe(engine::Type<BenchmarkThreshold>& type);

    std::string thresholdLabel = "Mark";
    int bottomPercent = 0;
    int topPercent = 25;
};

struct BenchmarkParameter {
    static void Describe(engine::Type<BenchmarkParameter>& type);

    std::string parameterId = "Parameter";
    float maximalThresholdValue = 300;
    std::vector<BenchmarkThreshold> thresholdList = {};
};

/// The node "Benchmarking".
class BenchmarkingConfig final : public Halvenir::Config::ConfigNode {
public:
    static constexpr const char* ConfigKey = "Benchmarking";

    static void Describe(engine::Type<BenchmarkingConfig>& type);

    std::string Key() const override { return ConfigKey; }

    bool benchmarkOnEveryLaunch = false;
    std::vector<BenchmarkParameter> benchmarkParameters;
};

}  // namespace Benchmarking::Config
