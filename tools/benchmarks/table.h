#pragma once

#include <map>
#include <string>

#include <benchmark/benchmark.h>

/// Collects the runs and prints, at the end, one table of the figures that matter, each beside its target. Of the
/// repetitions of a benchmark it keeps the fastest, the one that the machine's other work disturbed least. A dot goes
/// to the error stream as each benchmark ends, so that a long run shows that it moves. A benchmark that failed is in
/// the table as such, with the first line of what it said.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    /// How many benchmarks failed, of those that ran.
    int FailedCount() const;

private:
    std::map<std::string, Run, std::less<>> runs;
};
