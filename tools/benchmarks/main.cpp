#include "app/types.h"
#include "benchmarks/allocations.h"
#include "benchmarks/table.h"
#include "common/allocation_count.h"

AllocationCounter::AllocationCounter(benchmark::State& state) : state(state), start(AllocationCount()) {}

AllocationCounter::~AllocationCounter() {
    const auto allocations = static_cast<double>(AllocationCount() - start);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

int main(int count, char** values) {
    app::RegisterTypes();
    benchmark::Initialize(&count, values);
    if (benchmark::ReportUnrecognizedArguments(count, values)) return 2;
    TableReporter table;
    benchmark::RunSpecifiedBenchmarks(&table);
    benchmark::Shutdown();
    return 0;
}
