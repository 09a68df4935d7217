#include "sdk/services/support/sdk_test.h"

#include "data/types.h"
#include "engine/canvas/pointer.h"
#include "engine/content/content_node.h"
#include "engine/input/input.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "sdk/plugins/stand_ins/event_file.h"
#include "sdk/plugins/texts.h"
#include "sdk/plugins/types.h"
#include "sdk/services/types.h"
#include "ui/localization/types.h"

namespace {

// Takes the first tappable control of that name, so names should be unique on screen.
std::optional<engine::Vec2> TapPoint(std::string_view name) {
    for (const auto& control : engine::PointerRouter::TappableControls()) {
        if (control->Name() == name) return engine::PointerRouter::TapPoint(*control);
    }
    return std::nullopt;
}

}  // namespace

SdkTest::SdkTest() {
    Halvenir::Data::RegisterDataTypes();
    Halvenir::Localization::RegisterLocalizationTypes();
    plugins::RegisterPluginTypes();
    Halvenir::RegisterSdkServiceTypes();
}

void SdkTest::Start(const Edits& edits) {
    std::string config = engine::ReadFile(engine::Paths::PackagedContent() / "Core/config.json").value();
    // Edits apply in turn, each to the first match. A piece that is not found makes replace throw
    // std::out_of_range.
    for (const auto& [from, to] : edits) config.replace(config.find(from), from.size(), to);
    Boot(config);
}

void SdkTest::WriteData(std::string_view name, std::string_view text) const {
    ASSERT_FALSE(engine::WriteFileAtomically(DataFolder() / name, text));
}

bool SdkTest::CanTap(std::string_view control) {
    return TapPoint(control).has_value();
}

void SdkTest::Tap(std::string_view control) {
    // A failed ASSERT leaves only this method; the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return CanTap(control); }, 5)) << control << " cannot be tapped.";
    engine::Input::PressTouch(*TapPoint(control));
    engine::Input::ReleaseTouch();
    RunFrames(5);
}

std::vector<std::string> SdkTest::Events(std::string_view source) const {
    // Without a file there are simply no events.
    const std::string lines = engine::ReadFile(DataFolder() / plugins::EventFile::FileName).value_or("");
    std::vector<std::string> events;
    for (const std::string& line : plugins::Split(lines, '\n')) {
        // The newline at the end of the file leaves an empty piece.
        if (line.empty()) continue;
        const auto record = engine::ContentNode::Parse(line, "events");
        if (record.At("source").Text() != source) continue;
        events.push_back(record.At("event").Text() + ' ' +
                         plugins::ToJson(plugins::ReadParameters(record.At("parameters"))));
    }
    return events;
}
