#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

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
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class KeyValueStoreTest : public EngineTest {
protected:
    fs::path File(std::string_view suffix = {}) const {
        return (DataFolder() / engine::PlatformSystem::StoreFileName).concat(suffix);
    }

    /// Runs the action in a process that then dies without a word, and starts again on what that left.
    void CrashAfter(const std::function<void()>& action) {
        Stop();
        const pid_t child = fork();
        if (child == 0) {
            KeyValueStore::Open(File());
            action();
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        Restart();
    }
};

TEST_F(KeyValueStoreTest, ValuesKeepTheirKindAndEveryByteAcrossARestart) {
    const std::string awkward = "a\0'; DROP TABLE entries; \xFF"s;
    KeyValueStore::SetInt("int", -7);
    KeyValueStore::SetFloat("whole float", 2.0f);
    KeyValueStore::SetFloat("nan", std::nanf(""));
    KeyValueStore::SetString("digits", "12");
    KeyValueStore::SetString("", "");
    KeyValueStore::SetString(awkward, awkward);
    KeyValueStore::SetInt("gone", 1);
    ASSERT_TRUE(KeyValueStore::Flush());
    KeyValueStore::DeleteKey("gone");
    Restart();

    EXPECT_EQ(KeyValueStore::GetInt("int"), -7);
    EXPECT_EQ(KeyValueStore::GetFloat("whole float"), 2.0f);
    EXPECT_TRUE(std::isnan(KeyValueStore::GetFloat("nan")));
    EXPECT_EQ(KeyValueStore::GetString("digits"), "12");
    EXPECT_EQ(KeyValueStore::GetInt("digits", 5), 5);
    EXPECT_EQ(KeyValueStore::GetString("", "missing"), "");
    EXPECT_EQ(KeyValueStore::GetString(awkward), awkward);
    EXPECT_FALSE(KeyValueStore::HasKey("gone"));
}

TEST_F(KeyValueStoreTest, ACrashLosesOnlyWhatWasNotFlushed) {
    CrashAfter([] {
        KeyValueStore::SetInt("flushed", 1);
        KeyValueStore::Flush();
        KeyValueStore::SetInt("pending", 1);
    });
    EXPECT_THAT(KeyValueStore::Keys(), ElementsAre("flushed"));
}

TEST_F(KeyValueStoreTest, AFlushThatRunsOutOfRoomWritesNothing) {
    KeyValueStore::SetInt("a", 1);
    CrashAfter([] {
        KeyValueStore::SetInt("a", 2);
        KeyValueStore::SetString("b", std::string(1'000'000, 'x'));
        const FullDisk disk(200'000);
        KeyValueStore::Flush();
    });
    EXPECT_EQ(KeyValueStore::GetInt("a"), 1);
    EXPECT_FALSE(KeyValueStore::HasKey("b"));
}

TEST_F(KeyValueStoreTest, AFailedFlushSaysSoAndTheNextOneCatchesUp) {
    KeyValueStore::SetInt("gold", 50);
    const bool hasFlushed = (FullDisk(), KeyValueStore::Flush());
    EXPECT_FALSE(hasFlushed);
    ExpectError("could not be written");
    Restart();
    EXPECT_EQ(KeyValueStore::GetInt("gold"), 50);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsSetAsideUntouched) {
    KeyValueStore::SetString("big", std::string(50'000, 'x'));
    Stop();
    const std::string truncated = engine::ReadFile(File())->substr(0, 20'000);
    int number = 0;
    for (const std::string& damaged : {truncated, std::string(5000, '?')}) {
        Stop();
        ASSERT_FALSE(engine::WriteFileAtomically(File(), damaged));
        Restart();
        ExpectError("set aside");
        EXPECT_TRUE(engine::ReadFile(File(".unreadable-" + std::to_string(++number))) == damaged);
        EXPECT_THAT(KeyValueStore::Keys(), testing::IsEmpty());
        KeyValueStore::SetInt("fresh", 1);
        EXPECT_TRUE(KeyValueStore::Flush());
    }
}

using DataFolderTest = EngineTest;

TEST_F(DataFolderTest, ASecondCopyIsRefusedUntilTheFirstHasEnded) {
    const auto startSecondCopy = [&] { engine::DataFolderLock lock(DataFolder()); };
    EXPECT_THAT(startSecondCopy, ThrowsMessage<std::runtime_error>(HasSubstr("in use by another copy")));
    Stop();
    EXPECT_NO_THROW(startSecondCopy());
}

TEST_F(DataFolderTest, OneThatCannotBeWrittenIsNamed) {
    for (const char* folder : {"/dev/null/saves", "/proc"}) {
        options.dataFolder = folder;
        EXPECT_THAT([&] { Restart(); }, ThrowsMessage<std::runtime_error>(HasSubstr(folder + "' cannot be written"s)));
    }
}

TEST(DefaultDataTest, FollowsTheXdgRulesAndNeedsAHome) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");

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

    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

TEST(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNothingElse) {
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "a/b/file";
    ASSERT_FALSE(engine::WriteFileAtomically(file, "old"));
    const std::error_code error = (FullDisk(4), engine::WriteFileAtomically(file, "much longer"));
    EXPECT_TRUE(engine::IsDiskFull(error));
    EXPECT_EQ(engine::ReadFile(file), "old");
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(file.parent_path())), 1);
}

TEST(EncodingTest, MatchesThePublishedVectors) {
    EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFF\0\0"s, "/wAA"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(engine::ToBase64(bytes), text);
        EXPECT_EQ(engine::FromBase64(text), bytes);
    }
    EXPECT_EQ(engine::FromBase64(" Zm9v\r\nYmFy "), "foobar");
    for (const char* malformed : {"Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "Zm9?"}) {
        EXPECT_EQ(engine::FromBase64(malformed), std::nullopt) << malformed;
    }
}

}  // namespace
