#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/mount.h>
#include <unistd.h>

#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreTrouble;

using HeldFolderTest = EngineTest;

TEST_F(HeldFolderTest, APathMadeThroughItStillReachesItAfterTheApplicationHasEnded) {
    std::optional<engine::AtomicFile> file(std::in_place, DataFolder() / "file");
    file->Append("whole");
    const engine::ReachablePath path = engine::Reachable(DataFolder() / "path");
    Stop();
    // Whatever numbers of open files the application let go are taken by another folder.
    const TemporaryFolder other;
    constexpr int TakenCount = 64;
    std::vector<engine::Folder> taken;
    taken.reserve(TakenCount);
    for (int index = 0; index < TakenCount; ++index) taken.emplace_back(other.Path());

    EXPECT_TRUE(file->Commit());
    file.reset();
    EXPECT_FALSE(engine::WriteFileAtomically(path, "kept"));
    EXPECT_EQ(engine::ReadFile(DataFolder() / "file"), "whole");
    EXPECT_EQ(engine::ReadFile(DataFolder() / "path"), "kept");
    EXPECT_TRUE(fs::is_empty(other.Path()));
    for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(engine::AtomicFile::PartialPrefix)) << entry.path();
    }
}

/// A file system of its own with little room, mounted on a temporary folder while this lives. Only root may mount one,
/// and a container may refuse even root.
class SmallDisk {
public:
    /// With room for that many files and folders, or as many as the system gives for 0.
    explicit SmallDisk(std::size_t bytes, std::size_t files = 0) {
        const std::string options = fmt::format("size={}", bytes) + (files ? fmt::format(",nr_inodes={}", files) : "");
        if (geteuid() != 0) {
            refusal = "only root may mount a file system";
        } else if (mount("tmpfs", Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            refusal = fmt::format("mounting a file system was refused: {}", std::strerror(errno));
        }
    }

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Files still open on it keep it in memory until they are closed, but out of sight at once.
    ~SmallDisk() {
        if (refusal.empty()) umount2(Path().c_str(), MNT_DETACH);
    }

    const fs::path& Path() const { return folder.Path(); }
    /// Why there is no disk; empty when there is one.
    const std::string& Refusal() const { return refusal; }

    /// Takes the room that is left, until `MakeRoom`. Says whether the disk then is full.
    bool Fill() const {
        const int descriptor = open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const std::string chunk(4096, 'f');
        while (descriptor >= 0 && write(descriptor, chunk.data(), chunk.size()) > 0) {
        }
        const bool isFull = errno == ENOSPC;
        close(descriptor);
        return isFull;
    }

    void MakeRoom() const { fs::remove(Filler()); }

private:
    fs::path Filler() const { return Path() / "filler"; }

    TemporaryFolder folder;
    std::string refusal;
};

class SmallDiskTest : public EngineTest {
protected:
    void SetUp() override {
        if (!disk.Refusal().empty()) GTEST_SKIP() << "No disk to fill: " << disk.Refusal() << ".";
    }

    SmallDisk disk{1 << 20};
};

TEST_F(SmallDiskTest, TheStoreKeepsWhatAFullDiskRefusedAndWritesItOnceThereIsRoom) {
    options.dataFolder = disk.Path() / "data";
    Restart();
    KeyValueStore::SetInt("gold", 10);
    ASSERT_TRUE(KeyValueStore::Flush());
    ASSERT_TRUE(disk.Fill());

    KeyValueStore::SetInt("gold", 50);
    KeyValueStore::SetString("save", std::string(100'000, 's'));
    EXPECT_FALSE(KeyValueStore::Flush());
    EXPECT_EQ(KeyValueStore::Trouble(), StoreTrouble::DiskFull);
    ExpectError("could not be written: the disk is full");

    disk.MakeRoom();
    EXPECT_TRUE(KeyValueStore::Flush());
    EXPECT_EQ(KeyValueStore::Trouble(), StoreTrouble::None);
    Restart();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 50);
    EXPECT_EQ(KeyValueStore::GetString("save").size(), 100'000u);
}

TEST_F(SmallDiskTest, AStartOnADiskWithNoRoomForAnotherFileSaysSo) {
    const SmallDisk few(1 << 20, 32);
    if (!few.Refusal().empty()) GTEST_SKIP() << "No disk to fill: " << few.Refusal() << ".";
    options.dataFolder = few.Path() / "data";
    Restart();
    KeyValueStore::SetInt("gold", 10);
    Stop();
    // The log, which SQLite makes anew at the start, is the file that finds no room.
    for (int index = 0;
         engine::WriteFileAtomically(few.Path() / fmt::format("taken-{}", index), "") == std::error_code(); ++index) {
    }
    EXPECT_THAT(RestartRefusal(),
                testing::HasSubstr("saves.db' cannot be written: the disk has no room for another file"));
    EXPECT_GT(fs::file_size(few.Path() / "data" / "saves.db"), 0u);
}

TEST_F(SmallDiskTest, AWriteThatDoesNotFitSaysSoAndLeavesTheFileAsItWas) {
    const fs::path file = disk.Path() / "file";
    const fs::path lines = disk.Path() / "lines";
    ASSERT_FALSE(engine::WriteFileAtomically(file, "old"));
    ASSERT_FALSE(engine::AppendWholly(lines, "one\n"));
    ASSERT_TRUE(disk.Fill());

    // More than the room that is left in the last block of a file.
    const std::string more(100'000, 'm');
    for (const std::error_code error : {engine::WriteFileAtomically(file, more), engine::AppendWholly(lines, more)}) {
        EXPECT_EQ(error, std::errc::no_space_on_device) << error.message();
        EXPECT_TRUE(engine::IsDiskFull(error));
    }
    EXPECT_EQ(engine::ReadFile(file), "old");
    EXPECT_EQ(engine::ReadFile(lines), "one\n");
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(disk.Path())), 3);

    disk.MakeRoom();
    EXPECT_FALSE(engine::AppendWholly(lines, more));
    EXPECT_EQ(engine::ReadFile(lines)->size(), 4 + more.size());
}

}  // namespace
