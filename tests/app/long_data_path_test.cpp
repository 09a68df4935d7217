#include "app/support/play.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"

using engine::KeyValueStore;
using testing::HasSubstr;
using testing::Not;

namespace {

/// A folder below that one whose path has so many bytes.
std::filesystem::path LongPathIn(const std::filesystem::path& root, std::size_t length) {
    std::filesystem::path folder = root;
    while (folder.native().size() < length) {
        folder /= std::string(std::min<std::size_t>(200, length - folder.native().size() - 1), 'd');
    }
    return folder;
}

/// The game on a data folder whose path has as many bytes as the parameter: 600 passes the limit of SQLite's names,
/// 4,085 puts the full names of most files in it past the system's limit, and 4,095 is the longest path it takes.
class LongDataPathSlow : public PlayTest, public testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        folder = LongPathIn(data.Path(), GetParam());
        ASSERT_EQ(folder.native().size(), GetParam());
        std::filesystem::create_directories(folder);
        held = engine::Folder(folder);
        ASSERT_TRUE(held.IsOpen());
    }

    /// Moves the folder up, where the temporary folder can remove what is in it.
    void TearDown() override {
        held = {};
        std::error_code ignored;
        std::filesystem::rename(folder, data.Path() / "moved", ignored);
    }

    /// The bytes of a file in the folder, through the folder.
    std::string Read(std::string_view name) const { return engine::ReadFile(*held.ShortPathOf(name)).value_or(""); }

    static double Wear(const Report& report) {
        double wear = 0;
        for (const char* part : {"parts/Engine", "parts/Steering", "parts/Attack", "parts/Brakes", "parts/Structure"}) {
            wear += 100 - report[part];
        }
        return wear;
    }

    std::filesystem::path folder;
    engine::Folder held;
};

TEST_P(LongDataPathSlow, KeepsTheSavesTheDamageAndTheEvents) {
    const Report paid = PlayIn(folder, "settle; tap Play; drive careful; claim; report").front();
    ASSERT_GT(paid["balance"], 0);
    const std::string events = Read("events.jsonl");
    EXPECT_THAT(events, HasSubstr("\"event\""));

    const auto reports = PlayIn(folder, "settle; report; tap Play; drive reckless; wait 2; report");
    EXPECT_EQ(reports.at(0)["level"], paid["level"]);
    EXPECT_EQ(reports.at(0)["balance"], paid["balance"]);
    ASSERT_GT(Wear(reports.at(1)), 0);
    EXPECT_THAT(Read("saved_damage.dat"), HasSubstr("blendWeights"));

    const Report again = PlayIn(folder, "settle; report").front();
    EXPECT_NEAR(Wear(again), Wear(reports.at(1)), 0.01);
    EXPECT_TRUE(Read("events.jsonl").starts_with(events));
    EXPECT_GT(Read("events.jsonl").size(), events.size());
}

TEST_P(LongDataPathSlow, KeepsADumpOfASaveThatCannotBeRead) {
    PlayIn(folder, "settle; tap Play; drive careful; claim");
    KeyValueStore::Open(folder / "saves.db");
    KeyValueStore::SetString("chunk_0_0", KeyValueStore::GetString("chunk_0_0").substr(0, 400));
    KeyValueStore::Close();

    const Outcome outcome = PlaytestIn(folder, "until CoreMessage; tap Close; settle; report", {}).Run();
    EXPECT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_THAT(outcome.log, HasSubstr("Saved invalid data dump"));
    EXPECT_THAT(outcome.log, Not(HasSubstr("Unable to save data dump")));
    const std::filesystem::path dumps = *held.ShortPathOf("DataContainerDump");
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dumps), {}), 1);
    EXPECT_GT(std::filesystem::directory_iterator(dumps)->file_size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongDataPathSlow, testing::Values(600, 4085, 4095));

using TooLongDataPath = PlayTest;

TEST_F(TooLongDataPath, IsRefusedWithTheReason) {
    const std::filesystem::path folder = LongPathIn(data.Path(), 4096);
    std::filesystem::create_directories(folder.parent_path());
    const Outcome outcome = PlaytestIn(folder, "settle; report", {}).Run();
    EXPECT_NE(outcome.status, 0);
    EXPECT_THAT(outcome.output + outcome.log, HasSubstr("cannot be written: File name too long."));
}

}  // namespace
