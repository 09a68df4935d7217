#pragma once

#include <map>
#include <string>

#include <benchmark/benchmark.h>

/// Collects the runs and prints, at the end, one table of the figures that matter, each beside its target. Of the
/// repetitions of a benchmark it keeps the fastest, the one that the machine's other work disturbed least. A dot goes
/// to the error stream as each benchmark ends, so that a long run shows that it moves.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, Run, std::less<>> runs;
};
