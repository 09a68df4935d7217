#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/support/sandbox.h"

/// The fixture of tests that need a running engine. A logged error or exception that the test did not take fails it.
class EngineTest : public testing::Test, public Sandbox {
protected:
    void TearDown() override {
        Stop();
        EXPECT_THAT(log.TakeErrors(), testing::IsEmpty());
    }

    /// Takes the errors so far, of which one must hold the text.
    void ExpectError(const std::string& text) {
        EXPECT_THAT(log.TakeErrors(), testing::Contains(testing::HasSubstr(text)));
    }
};
