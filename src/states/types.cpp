/*
 * Registers the types of the state system with the engine's reflection under fixed text names.
 * RegisterStatesTypes is the entry point: it fills the module "Core" with the state machine's
 * types and the activity's, then calls RegisterBenchmarkTypes, which opens a second module,
 * "Benchmarking". The names are literals, so renaming or moving a class leaves its registered name
 * as it was.
 */
#include "states/types.h"

#include "engine/render/camera.h"
#include "states/activity/activity_config.h"
#include "states/activity/activity_service.h"
#include "states/benchmarking/benchmark.h"
#include "states/benchmarking/benchmarking_config.h"
#include "states/benchmarking/examples.h"
#include "states/benchmarking/measurements.h"
#include "states/state_commands.h"
#include "states/state_machine.h"

namespace Halvenir::States {

namespace {

// Names State as the base of the described type from outside the class. The template keyword is
// required because the type of the parameter depends on InternalState; without it the < after Base
// would be read as a comparison.
template <class InternalState>
void DescribeInternalState(engine::Type<InternalState>& type) {
    type.template Base<State>();
}

void RegisterBenchmarkTypes() {
    using namespace Benchmarking;
    engine::TypeModule types("Benchmarking");
    // Halvenir has a Config namespace of its own, so the qualified spelling settles which one is
    // meant, whatever the using directive brings in.
    types.Add<Benchmarking::Config::BenchmarkThreshold>("Benchmarking.Config.BenchmarkThreshold");
    types.Add<Benchmarking::Config::BenchmarkParameter>("Benchmarking.Config.BenchmarkParameter");
    types.Add<Benchmarking::Config::BenchmarkingConfig>("Benchmarking.Config.BenchmarkingConfig");
    types.Add<Measurements::Measurement>("Benchmarking.Measurements.Measurement");
    types.Add<Measurements::MeasurementCPU>("Benchmarking.Measurements.MeasurementCPU");
    types.Add<Measurements::MeasurementGPU>("Benchmarking.Measurements.MeasurementGPU");
    types.Add<Measurements::MeasurementRAM>("Benchmarking.Measurements.MeasurementRAM");
    types.Add<Benchmark>("Benchmarking.Benchmark");
    types.Add<BenchmarkingState>("Benchmarking.BenchmarkingState");
    types.Add<Utilities::MaterialReplacement>("Benchmarking.Utilities.MaterialReplacement");
    types.Add<Example::ExampleMarkRead>("Benchmarking.Example.ExampleMarkRead");
    types.Add<Example::ExampleResultRead>("Benchmarking.Example.ExampleResultRead");
    types.Add<Example::ExampleResultState>("Benchmarking.Example.ExampleResultState");
}

}  // namespace

void RegisterStatesTypes() {
    engine::TypeModule types("Core");
    types.Add<State>("Halvenir.States.State");
    types.Add<SubState>("Halvenir.States.SubState");
    // The template argument of DescribeInternalState is deduced from the type being added, so this
    // line instantiates it for CoreInitState. State, the base it names, is already added above.
    types.Add<CoreInitState>("Halvenir.States.CoreInitState", &DescribeInternalState);
    types.Add<CoreIdleState>("Halvenir.States.CoreIdleState", &DescribeInternalState);
    types.Add<CoreTransitionState>("Halvenir.States.CoreTransitionState", &DescribeInternalState);
    // The registered name has an Internal segment that the C++ name used here lacks; neither is
    // derived from the other.
    types.Add<PreloadedSubstateInfo>("Halvenir.States.Internal.PreloadedSubstateInfo");
    types.Add<StateData>("Halvenir.States.StateData");
    types.Add<SubStateData>("Halvenir.States.SubStateData");
    types.Add<StatesConfigNode>("Halvenir.States.StatesConfigNode");
    types.Add<StatesConfigNodeExtension>("Halvenir.States.StatesConfigNodeExtension");
    types.Add<IStateService>("Halvenir.States.IStateService");
    types.Add<StateService>("Halvenir.States.StateService");
    types.Add<StateParam>("Halvenir.States.StateParam");
    types.Add<SubStateParam>("Halvenir.States.SubStateParam");
    types.Add<StateCommands>("Halvenir.States.StateCommands");

    types.Add<ActivityConfig>("Halvenir.ActivityConfig");
    types.Add<ActivitySubstate>("Halvenir.ActivitySubstate");
    types.Add<IActivityService>("Halvenir.IActivityService");
    types.Add<ActivityService>("Halvenir.ActivityService");
    RegisterBenchmarkTypes();
}

}  // namespace Halvenir::States
