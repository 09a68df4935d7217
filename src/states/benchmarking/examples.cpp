/*
 * Appends a stored benchmark result to the text beside the component, once, when the component is
 * created.
 */
#include "states/benchmarking/examples.h"

#include <fmt/core.h>

#include "engine/canvas/text/text.h"
#include "states/benchmarking/result_saver.h"

namespace Benchmarking::Example {

namespace {

// `Record` selects the overload of `ReadRecord`: a string reads the mark, a float the value. A
// text "CPU: " with the mark "High" becomes "CPU: High".
template <class Record>
void AppendRecord(engine::Text& text, const std::string& parameterId) {
    Record record{};
    ResultSaver::ReadRecord(parameterId, record);
    text.SetText(fmt::format("{}{}", text.GetText(), record));
}

}  // namespace

void ExampleMarkRead::Describe(engine::Type<ExampleMarkRead>& type) {
    type.Field("parameterID", &ExampleMarkRead::parameterId);
}

void ExampleMarkRead::OnCreate() {
    AppendRecord<std::string>(*Get<engine::Text>(), parameterId);
}

void ExampleResultRead::Describe(engine::Type<ExampleResultRead>& type) {
    type.Field("parameterID", &ExampleResultRead::parameterId);
}

void ExampleResultRead::OnCreate() {
    AppendRecord<float>(*Get<engine::Text>(), parameterId);
}

}  // namespace Benchmarking::Example
