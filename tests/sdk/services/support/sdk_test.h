#pragma once

#include "core/support/core_test.h"
#include "sdk/plugins/stand_ins/settings.h"

/// The fixture of tests that need the SDK's services, with saved data and the stand-ins, but without the game.
class SdkTest : public CoreTest {
protected:
    /// Pieces of the packaged configuration's text, and what to put in their place.
    using Edits = std::vector<std::pair<std::string, std::string>>;

    SdkTest();

    /// Starts the program on the packaged configuration.
    void Start(const Edits& edits = {});
    static plugins::StandInSettings& StandIns() { return plugins::StandInSettings::Current(); }
    void WriteData(std::string_view name, std::string_view text) const;
    void WriteRemoteValues(std::string_view json) const { WriteData("remote_values.json", json); }

    static bool CanTap(std::string_view control);
    /// Waits until the control can be tapped, taps it, and lets a few frames pass.
    void Tap(std::string_view control);

    /// What one stand-in has written to the event file: each event's name, a blank and its parameters in JSON.
    std::vector<std::string> Events(std::string_view source = "analytics") const;
};
