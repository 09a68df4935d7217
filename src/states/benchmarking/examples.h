#pragma once

#include <string>

#include "engine/scene/component.h"
#include "states/state.h"

/// Pieces for a scene that shows the benchmark's results.
namespace Benchmarking::Example {

/// Appends the stored mark of a parameter to the text on its object.
class ExampleMarkRead : public engine::Component {
public:
    static void Describe(engine::Type<ExampleMarkRead>& type);

private:
    void OnCreate() override;

    std::string parameterId;
};

/// Appends the stored value of a parameter to the text on its object.
class ExampleResultRead : public engine::Component {
public:
    static void Describe(engine::Type<ExampleResultRead>& type);

private:
    void OnCreate() override;

    std::string parameterId;
};

class ExampleResultState : public Halvenir::States::State {
public:
    static void Describe(engine::Type<ExampleResultState>& type) { type.Base<State>(); }
};

}  // namespace Benchmarking::Example
