#include <vector>

#include "engine/platform/files.h"
#include "engine/support/engine_test.h"

namespace {

namespace fs = std::filesystem;

using HeldFolderTest = EngineTest;

TEST_F(HeldFolderTest, APathMadeThroughItStillReachesItAfterTheApplicationHasEnded) {
    std::optional<engine::AtomicFile> file(std::in_place, DataFolder() / "file");
    file->Append("whole");
    const engine::ReachablePath path = engine::Reachable(DataFolder() / "path");
    Stop();
    // Whatever numbers of open files the application let go are taken by another folder.
    const TemporaryFolder other;
    std::vector<engine::Folder> taken;
    for (int index = 0; index < 64; ++index) taken.emplace_back(other.Path());

    EXPECT_TRUE(file->Commit());
    file.reset();
    EXPECT_FALSE(engine::WriteFileAtomically(path, "kept"));
    EXPECT_EQ(engine::ReadFile(DataFolder() / "file"), "whole");
    EXPECT_EQ(engine::ReadFile(DataFolder() / "path"), "kept");
    EXPECT_TRUE(fs::is_empty(other.Path()));
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(DataFolder())), 4);
}

}  // namespace
