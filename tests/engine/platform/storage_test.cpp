/*
 * Checks that saved values survive restarts, crashes, full disks and damaged files, and covers the
 * folder lock, the default data folder, atomic writes and encodings. Most tests set values through
 * the static store, then restart the application or fork a child over the same data folder and
 * read them again. The application is stopped before anything else opens or replaces the store's
 * file. A FullDisk takes the room away while it lives; as a temporary before a comma it lasts to
 * the end of that whole expression, so the call after the comma runs without room.
 */
#include <climits>
#include <cmath>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/database.h"
#include "engine/platform/encoding.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_system.h"
#include "engine/support/engine_test.h"
#include "engine/support/full_disk.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using engine::KeyValueStore;
using engine::StoreTrouble;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class KeyValueStoreTest : public EngineTest {
protected:
    fs::path File(std::string_view suffix = {}) const {
        // Appends to the name without a separator: "-wal" gives the log "saves.db-wal" beside
        // "saves.db".
        return (DataFolder() / engine::PlatformSystem::StoreFileName).concat(suffix);
    }

    /// Runs the action in a process that then dies without a word, and starts again on what that left.
    void CrashAfter(const std::function<void()>& action) {
        // An open SQLite connection must not be carried across a fork, so the parent ends its own
        // and the child opens another. Ending also writes what was still pending.
        Stop();
        const pid_t child = fork();
        if (child == 0) {
            KeyValueStore::Open(File());
            action();
            // Skips destructors and exit handlers, which could otherwise write pending values, and
            // keeps the child from running on into the remaining tests.
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        Restart();
    }

    /// Starts again on what is on disk now, as after the program was killed.
    void RestartFromDisk() {
        const TemporaryFolder disk;
        // Copied before the stop, since stopping writes pending values and would hide that they
        // had not reached the disk. The copy takes the log along with the store's file.
        fs::copy(DataFolder(), disk.Path(), fs::copy_options::recursive);
        Stop();
        // Clears what the stop has just written, so that no newer file mixes with the copied ones.
        fs::remove_all(DataFolder());
        fs::copy(disk.Path(), DataFolder(), fs::copy_options::recursive);
        Restart();
    }

    std::uintmax_t FolderBytes() const {
        std::uintmax_t bytes = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(DataFolder())) {
            if (entry.is_regular_file()) bytes += entry.file_size();
        }
        return bytes;
    }

    /// The same in a process that may not write the file that root made: an ordinary user's, or, when this is an
    /// ordinary user, one that has taken its own right to write away.
    std::string RefusalToAnotherUser() {
        Stop();
        // Lets the other user create files in the folder, so that a refusal comes from the store's
        // file itself.
        fs::permissions(DataFolder(), fs::perms::all);
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        if (fork() == 0) {
            const bool isRoot = geteuid() == 0;
            // The group goes first: once the process has given up root, it may no longer change
            // its group. An ordinary user instead makes the file read-only. If either fails, the
            // child ends without a message and the caller gets an empty string.
            if (isRoot ? setgid(65534) != 0 || setuid(65534) != 0 : chmod(File().c_str(), 0444) != 0) _exit(1);
            std::string message = "none";
            try {
                KeyValueStore::Open(File());
            } catch (const std::runtime_error& error) {
                message = error.what();
            }
            // The parent still needs to write this file when it starts again.
            if (!isRoot) chmod(File().c_str(), 0644);
            _exit(write(pipeEnds[1], message.data(), message.size()) > 0 ? 0 : 1);
        }
        // While the parent holds a writing end too, a child that dies silently would leave the
        // read below waiting forever.
        close(pipeEnds[1]);
        std::string message(1000, '\0');
        // A failed read gives -1, which becomes an empty message instead of an enormous size.
        message.resize(std::max<ssize_t>(read(pipeEnds[0], message.data(), message.size()), 0));
        close(pipeEnds[0]);
        wait(nullptr);
        return message;
    }
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindAndEveryByteAcrossARestart) {
    // The suffix s keeps the zero byte; a plain literal would end after "a". The quote would break
    // a statement pasted together from text, and FF is never valid in UTF-8.
    const std::string awkward = "a\0'; DROP TABLE entries; \xFF"s;
    KeyValueStore::SetInt("int", -7);
    KeyValueStore::SetFloat("whole float", 2.0f);
    // SQLite turns a NaN bound as a number into NULL, so this one shows that the store keeps it
    // another way.
    KeyValueStore::SetFloat("nan", std::nanf(""));
    KeyValueStore::SetString("digits", "12");
    KeyValueStore::SetString("", "");
    KeyValueStore::SetString(awkward, awkward);
    KeyValueStore::SetInt("gone", 1);
    ASSERT_TRUE(KeyValueStore::Flush());
    // The key is already on disk, so the removal itself has to be written, not just a pending
    // value dropped.
    KeyValueStore::DeleteKey("gone");
    Restart();

    EXPECT_EQ(KeyValueStore::GetInt("int"), -7);
    EXPECT_EQ(KeyValueStore::GetFloat("whole float"), 2.0f);
    EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("nan")));
    EXPECT_EQ(KeyValueStore::GetString("digits"), "12");
    // Text that looks like a number stays text, so the integer getter falls back to its default.
    EXPECT_EQ(KeyValueStore::GetInt("digits", 5), 5);
    EXPECT_EQ(KeyValueStore::GetString("", "missing"), "");
    EXPECT_EQ(KeyValueStore::GetString(awkward), awkward);
    EXPECT_FALSE(KeyValueStore::HasKey("gone"));
}

TEST_F(KeyValueStoreTest, AWholeNumberBeyondWhatTheStoreHoldsReadsAsTheNearestThatItCan) {
    KeyValueStore::SetInt("small", 5);
    ASSERT_TRUE(KeyValueStore::Flush());
    Stop();
    {
        // The inner block closes this connection before the application opens the file again.
        const engine::Folder folder(DataFolder());
        const engine::Database database(folder, File());
        // 2^32 + 5 once read as 5, its low bits.
        database.Execute(
            "INSERT INTO entries VALUES ('above', 4294967301), ('below', -4294967301), "
            "('top', 9223372036854775807)");
    }
    Restart();

    EXPECT_EQ(KeyValueStore::GetInt("small"), 5);
    EXPECT_EQ(KeyValueStore::GetInt("above"), INT_MAX);
    EXPECT_EQ(KeyValueStore::GetInt("below"), INT_MIN);
    // The low 32 bits of this number are all ones, so cutting it down would read as -1.
    EXPECT_EQ(KeyValueStore::GetInt("top"), INT_MAX);
}

TEST_F(KeyValueStoreTest, ACrashLosesOnlyWhatWasNotFlushed) {
    CrashAfter([] {
        KeyValueStore::SetInt("flushed", 1);
        KeyValueStore::Flush();
        // Never flushed, and the child's abrupt end gives it no other chance to be written.
        KeyValueStore::SetInt("pending", 1);
    });
    EXPECT_THAT(KeyValueStore::Keys(), ElementsAre("flushed"));
}

TEST_F(KeyValueStoreTest, AFlushThatRunsOutOfRoomWritesNothing) {
    // Reaches the disk when CrashAfter stops the application, which makes 1 the value to fall back
    // to.
    KeyValueStore::SetInt("a", 1);
    CrashAfter([] {
        KeyValueStore::SetInt("a", 2);
        KeyValueStore::SetString("b", std::string(1'000'000, 'x'));
        // The new "a" would fit in this room by itself, but "b" does not. That "a" still reads 1
        // afterwards shows that a flush lands as a whole or not at all.
        const FullDisk disk(200'000);
        KeyValueStore::Flush();
    });
    EXPECT_EQ(KeyValueStore::GetInt("a"), 1);
    EXPECT_FALSE(KeyValueStore::HasKey("b"));
}

TEST_F(KeyValueStoreTest, AFailedFlushSaysSoAndTheNextOneCatchesUp) {
    KeyValueStore::SetInt("gold", 50);
    // The room is back when this statement ends, so the restart below can write what the flush
    // could not.
    const bool hasFlushed = (FullDisk(), KeyValueStore::Flush());
    EXPECT_FALSE(hasFlushed);
    ExpectError("could not be written");
    Restart();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 50);
}

TEST_F(KeyValueStoreTest, TheLogStaysSmallAndASaveNeedsLittleMoreRoomThanItTakes) {
    // Every flush rewrites the whole save, as the game's do.
    const auto flushSaves = [](int count, char first) {
        int failures = 0;
        for (int index = 0; index < count; ++index) {
            // The letter changes with each flush, so every save differs from the one before and
            // has to be written.
            KeyValueStore::SetString("save", std::string(20'000, static_cast<char>(first + index % 20)));
            failures += KeyValueStore::Flush() ? 0 : 1;
        }
        return failures;
    };
    EXPECT_EQ(flushSaves(200, 'a'), 0);
    // The 200 saves come to 4,000,000 bytes, so this holds only if the log's room is used again.
    EXPECT_LT(FolderBytes(), 250'000u);

    // Room for three times the save, where the file and its log must share it.
    const int failures = (FullDisk(64'000), flushSaves(50, 'A'));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(KeyValueStore::Trouble(), StoreTrouble::None);
    RestartFromDisk();
    // The last index is 49, and 49 % 20 is 9, so the save is made of the letter J.
    EXPECT_EQ(KeyValueStore::GetString("save"), std::string(20'000, 'A' + 49 % 20));
}

TEST_F(KeyValueStoreTest, AFlushThatFailedIsTriedAgainUntilEverythingLands) {
    KeyValueStore::SetInt("gold", 10);
    ASSERT_TRUE(KeyValueStore::Flush());

    // An optional keeps the disk full over several statements, until the reset.
    std::optional<FullDisk> disk(std::in_place);
    KeyValueStore::SetInt("gold", 50);
    const bool hasFlushed = KeyValueStore::Flush();
    const StoreTrouble atFirst = KeyValueStore::Trouble();
    // Set while flushes fail, so a later attempt must take it along with the older value.
    KeyValueStore::SetString("claimed", "level 3");
    RunFor(5);
    const StoreTrouble meanwhile = KeyValueStore::Trouble();
    disk.reset();

    EXPECT_FALSE(hasFlushed);
    EXPECT_EQ(atFirst, StoreTrouble::DiskFull);
    EXPECT_EQ(meanwhile, StoreTrouble::DiskFull);
    // Said once, however often it is tried.
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("could not be written: the disk is full")));
    // The next attempt may be a whole interval away; the extra tenth makes sure that it has come.
    RunFor(engine::PlatformSystem::FlushRetrySeconds + 0.1);
    EXPECT_EQ(KeyValueStore::Trouble(), StoreTrouble::None);
    // An ordinary restart would write pending values as it stops. This one keeps what was on disk
    // before, so only a retry can have saved them.
    RestartFromDisk();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 50);
    EXPECT_EQ(KeyValueStore::GetString("claimed"), "level 3");
}

TEST_F(KeyValueStoreTest, ALongPathKeepsItsSaves) {
    fs::path folder = DataFolder();
    while (folder.native().size() < 600) folder /= std::string(40, 'd');
    // Cut to exactly 600 bytes, however long the temporary folder's own path is.
    options.dataFolder = folder.native().substr(0, 600);
    Restart();
    KeyValueStore::SetInt("gold", 7);
    Restart();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 7);
    EXPECT_TRUE(fs::exists(options.dataFolder / engine::PlatformSystem::StoreFileName));
}

TEST_F(KeyValueStoreTest, AStartOnAFileThatCannotBeWrittenIsRefusedAndLeavesItAlone) {
    KeyValueStore::SetString("big", std::string(50'000, 'x'));
    // Each case pairs a way to provoke a refusal with the text it must contain. They run only when
    // the loop calls them, each on a store that has just been stopped.
    const std::pair<std::function<std::string()>, std::string> cases[] = {
        {[&] { return (FullDisk(), RestartRefusal()); }, "saves.db' cannot be written: the disk is full"},
        {[&] { return RefusalToAnotherUser(); }, "saves.db' cannot be written: Permission denied"},
        {[&] {
             // Takes the place of SQLite's log. It must be gone again before the restart that ends
             // the round.
             fs::create_directory(File("-wal"));
             std::string message = RestartRefusal();
             fs::remove(File("-wal"));
             return message;
         },
         "saves.db-wal' is a folder, where it must be a file of its own"},
    };
    for (const auto& [refusal, expected] : cases) {
        Stop();
        // Taken after the stop, when everything pending is in the file. Comparing digests keeps a
        // failure report short.
        const std::string saved = engine::Md5Hex(engine::ReadFile(File()).value());
        EXPECT_THAT(refusal(), HasSubstr(expected));
        EXPECT_EQ(engine::Md5Hex(engine::ReadFile(File()).value_or("")), saved);
        // A file that cannot be written is not a damaged one, and must not be set aside under this
        // name as one would be.
        EXPECT_FALSE(fs::exists(File(".unreadable-1")));
        Restart();
        EXPECT_EQ(KeyValueStore::GetString("big").size(), 50'000u);
    }
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideUntouched) {
    KeyValueStore::SetString("big", std::string(50'000, 'x'));
    Stop();
    const std::string truncated = engine::ReadFile(File())->substr(0, 20'000);
    int number = 0;
    // The first still begins like a database but lacks its later pages; the second was never one.
    for (const std::string& damaged : {truncated, std::string(5000, '?')}) {
        Stop();
        ASSERT_FALSE(engine::WriteFileAtomically(File(), damaged));
        Restart();
        ExpectError("set aside");
        // The number grows from 1 to 2, so the second damaged file must not replace the first.
        // Comparing inside EXPECT_TRUE keeps thousands of bytes out of a failure report.
        EXPECT_TRUE(engine::ReadFile(File(".unreadable-" + std::to_string(++number))) == damaged);
        EXPECT_THAT(KeyValueStore::Keys(), testing::IsEmpty());
        KeyValueStore::SetInt("fresh", 1);
        EXPECT_TRUE(KeyValueStore::Flush());
    }
}

using DataFolderTest = EngineTest;

TEST_F(DataFolderTest, ASecondCopyIsRefusedUntilTheFirstHasEnded) {
    // The second lock is taken in the same process as the first, so the two must exclude each
    // other even there. It is let go when the lambda returns.
    const auto startSecondCopy = [&] { engine::DataFolderLock lock(DataFolder()); };
    EXPECT_THAT(startSecondCopy, ThrowsMessage<std::runtime_error>(HasSubstr("in use by another copy")));
    Stop();
    EXPECT_NO_THROW(startSecondCopy());
}

TEST_F(DataFolderTest, OneThatCannotBeWrittenIsNamed) {
    // The first lies below something that is not a folder; the second exists, but not even root
    // can create files in it.
    for (const char* folder : {"/dev/null/saves", "/proc"}) {
        options.dataFolder = folder;
        EXPECT_THAT([&] { Restart(); }, ThrowsMessage<std::runtime_error>(HasSubstr(folder + "' cannot be written"s)));
    }
}

TEST_F(DataFolderTest, ALockFileInTheWayIsNamedAndNotTheFolder) {
    const TemporaryFolder folder;
    // A folder cannot be opened for writing as a file, so the lock fails although the data folder
    // itself can be written.
    fs::create_directory(folder.Path() / ".lock");
    EXPECT_THAT(
        [&] { engine::DataFolderLock lock(folder.Path()); },
        ThrowsMessage<std::runtime_error>(HasSubstr(".lock' of the data folder cannot be opened: Is a directory")));
}

TEST(DefaultDataTest, FollowsTheXdgRulesAndNeedsAHome) {
    // Copies the value, since changing the environment may invalidate the pointer, and tells an
    // unset variable from an empty one so that both can be put back exactly.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");

    // Only an absolute XDG_DATA_HOME counts; a relative, empty or unset one leads to the folder
    // under HOME.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/xdg", "/home/a", "/xdg/game"},
        {"relative", "/home/a", "/home/a/.local/share/game"},
        {"", "/home/a", "/home/a/.local/share/game"},
        {nullptr, "/home/a", "/home/a/.local/share/game"},
    };
    for (const auto& [xdgValue, homeValue, expected] : cases) {
        xdgValue ? setenv("XDG_DATA_HOME", xdgValue, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", homeValue, 1);
        EXPECT_EQ(engine::Paths::DefaultData("game"), expected) << (xdgValue ? xdgValue : "unset");
    }
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_THAT([] { engine::Paths::DefaultData("game"); }, ThrowsMessage<std::runtime_error>(HasSubstr("--data-dir")));

    // The environment belongs to the whole process, and later tests would see the change.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingElse) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "a/b/file";
    // An error code converts to true when there is an error, so false means success. The folders
    // "a" and "b" do not exist yet, and the write must make them.
    ASSERT_FALSE(engine::WriteFileAtomically(file, "old"));
    // The old three bytes fit into four, the new eleven do not.
    const std::error_code error = (FullDisk(4), engine::WriteFileAtomically(file, "much longer"));
    EXPECT_TRUE(engine::IsDiskFull(error));
    EXPECT_EQ(engine::ReadFile(file), "old");
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(file.parent_path())), 1);
}

TEST(AtomicFileTest, AnAppendAddsEveryByteOrNone) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "lines";
    ASSERT_FALSE(engine::AppendWholly(file, "one\n"));
    // The four bytes already there count towards the six, so only "tw" would fit, and it must not
    // stay behind.
    const std::error_code error = (FullDisk(6), engine::AppendWholly(file, "two\n"));
    EXPECT_TRUE(engine::IsDiskFull(error));
    ASSERT_FALSE(engine::AppendWholly(file, "three\n"));
    EXPECT_EQ(engine::ReadFile(file), "one\nthree\n");
}

TEST(EncodingTest, MatchesThePublishedVectors) {
    EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFF\0\0"s, "/wAA"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(engine::ToBase64(bytes), text);
        EXPECT_EQ(engine::FromBase64(text), bytes);
    }
    // Spaces and line breaks are skipped between the digits as well as around them.
    EXPECT_EQ(engine::FromBase64(" Zm9v\r\nYmFy "), "foobar");
    // In turn: a group cut short, too much padding, nothing but padding, data after the padding,
    // padding in the middle, and a character outside the alphabet.
    for (const char* malformed : {"Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm9?"}) {
        EXPECT_EQ(engine::FromBase64(malformed), std::nullopt) << malformed;
    }
}

}  // namespace
