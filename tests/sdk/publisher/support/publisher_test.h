#pragma once

#include "sdk/services/support/sdk_test.h"

/// The fixture of tests that need the SDK object.
class PublisherTest : public SdkTest {
protected:
    PublisherTest();

    /// Adds keys and texts to the packaged property list.
    void SetLocalParameters(const Edits& parameters);
    /// Starts the program and the SDK, accepts the privacy popup if it shows, and runs until ads have loaded.
    void StartAds();
    /// The SDK's ad events since the last call, such as "VideoSuccess".
    std::vector<std::string> TakeAdEvents() { return std::exchange(adEvents, {}); }

private:
    engine::Tracked listener;
    std::vector<std::string> adEvents;
};
