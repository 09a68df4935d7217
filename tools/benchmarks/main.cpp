#include <algorithm>
#include <regex>
#include <sstream>
#include <string_view>

#include "app/types.h"
#include "benchmarks/allocations.h"
#include "benchmarks/registration.h"
#include "benchmarks/table.h"
#include "common/allocation_count.h"

AllocationCounter::AllocationCounter(benchmark::State& state) : state(state), start(AllocationCount()) {}

AllocationCounter::~AllocationCounter() {
    const auto allocations = static_cast<double>(AllocationCount() - start);
    state.counters["allocations"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
}

namespace {

bool isShortRun = false;

/// Takes `--short` out of the arguments, since it is ours and not Google Benchmark's.
bool TakeShortOption(int& count, char** values) {
    char** const end = values + count;
    char** const kept =
        std::remove_if(values + 1, end, [](const char* value) { return value == std::string_view("--short"); });
    const bool found = kept != end;
    count = static_cast<int>(kept - values);
    return found;
}

/// The filter that the arguments give, or none.
std::string FilterOption(int count, char** values) {
    constexpr std::string_view Prefix = "--benchmark_filter=";
    std::string filter;
    for (int index = 1; index < count; ++index) {
        const std::string_view value = values[index];
        if (value.starts_with(Prefix)) filter = value.substr(Prefix.size());
    }
    return filter;
}

/// A reporter that reports nothing, for the list of the benchmarks' names.
class Silent : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

/// The whole names of the benchmarks that the filter takes, one for each size and each way of running, in the order
/// in which they run.
std::vector<std::string> ListNames(char* program, const std::string& filter) {
    std::ostringstream listed;
    Silent silent;
    silent.SetOutputStream(&listed);
    silent.SetErrorStream(&listed);
    std::string listing = "--benchmark_list_tests=true";
    std::string running = "--benchmark_list_tests=false";
    char* listingArguments[] = {program, listing.data(), nullptr};
    char* runningArguments[] = {program, running.data(), nullptr};
    int count = 2;
    benchmark::Initialize(&count, listingArguments);
    benchmark::RunSpecifiedBenchmarks(&silent, filter);
    count = 2;
    benchmark::Initialize(&count, runningArguments);

    std::vector<std::string> names;
    std::istringstream lines(listed.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

/// The name of a benchmark without the values of its arguments and the words of how it runs: "DrawFrame/Low" of
/// "DrawFrame/Low/metres:1000/iterations:60/repeats:3/process_time".
std::string FamilyOf(const std::string& name) {
    static const std::regex Detail(R"(([A-Za-z_]+:)?-?[0-9][0-9.]*|[a-z_]+_time)");
    std::string family;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/') && !std::regex_match(part, Detail);) {
        family += (family.empty() ? "" : "/") + part;
    }
    return family;
}

/// A filter that takes, of each family of benchmarks in the list, only the first, which is the smallest size in ours.
std::string SmallestOfEachFamily(const std::vector<std::string>& names) {
    static const std::regex Special(R"([.^$|()\[\]{}*+?\\])");
    std::vector<std::string> families;
    std::string filter;
    for (const std::string& name : names) {
        std::string family = FamilyOf(name);
        if (std::ranges::find(families, family) != families.end()) continue;
        families.push_back(std::move(family));
        filter += (filter.empty() ? "" : "|") + std::regex_replace(name, Special, R"(\$&)");
    }
    return "^(" + filter + ")$";
}

}  // namespace

bool IsShortRun() {
    return isShortRun;
}

std::vector<benchmark::internal::Benchmark*>& GuardedBenchmarks() {
    static std::vector<benchmark::internal::Benchmark*> benchmarks;
    return benchmarks;
}

int main(int count, char** values) {
    app::RegisterTypes();
    isShortRun = TakeShortOption(count, values);
    const std::string filter = FilterOption(count, values);
    benchmark::Initialize(&count, values);
    if (benchmark::ReportUnrecognizedArguments(count, values)) return 2;
    // One iteration and one repetition of each, those that set their own counts too.
    if (isShortRun) {
        for (benchmark::internal::Benchmark* guarded : GuardedBenchmarks()) guarded->Iterations(1)->Repetitions(1);
    }
    TableReporter table;
    if (isShortRun) {
        benchmark::RunSpecifiedBenchmarks(&table, SmallestOfEachFamily(ListNames(values[0], filter)));
    } else {
        benchmark::RunSpecifiedBenchmarks(&table);
    }
    benchmark::Shutdown();
    return table.FailedCount() == 0 ? 0 : 1;
}
