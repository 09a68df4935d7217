#include <bit>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "data/support/salvage_input.h"
#include "engine/platform/files.h"

namespace {

namespace fs = std::filesystem;

/// Whether two salvages kept the same entries, a NaN being the same as a NaN.
bool AreSame(const engine::StoredEntries& first, const engine::StoredEntries& second) {
    return std::ranges::equal(first, second, [](const auto& one, const auto& other) {
        if (one.first != other.first || one.second.index() != other.second.index()) return false;
        const float* number = std::get_if<float>(&one.second);
        return number ? std::bit_cast<std::uint32_t>(*number) ==
                            std::bit_cast<std::uint32_t>(std::get<float>(other.second))
                      : one.second == other.second;
    });
}

// The inputs that the salvage's fuzz target found or was seeded with: damaged saves of the game among them. Each must
// end within its bound whatever the values, keep no more than its bytes can give, and keep the same each time.
TEST(SalvageCorpus, EachInputEndsWithinItsBoundAndKeepsTheSameEachTime) {
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(SALVAGE_CORPUS)) inputs.push_back(entry.path());
    std::ranges::sort(inputs);
    ASSERT_GE(inputs.size(), 2u);
    for (const fs::path& path : inputs) {
        SCOPED_TRACE(path.filename().string());
        const std::string input = engine::ReadFile(path).value();
        salvage_input::Salvaged first;
        try {
            first = salvage_input::Salvage(input);
        } catch (const salvage_input::PastItsBound& error) {
            FAIL() << error.what();
        }
        EXPECT_LE(first.Bytes(), salvage_input::MostBytes(input.size()));
        EXPECT_TRUE(AreSame(salvage_input::Salvage(input).entries, first.entries));
    }
}

}  // namespace
