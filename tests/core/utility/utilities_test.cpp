/*
 * Covers the small helpers of the core: files, text case and direction, hashes, guids, remote
 * numbers, lists, native proxies and object pools. The tests share the core fixture but do not
 * boot it; they call the helpers directly and compare results. Refusals are checked twice where
 * they are logged, first by the returned value and then by `ExpectError`. Frames are run only
 * where an object's removal has to take effect.
 */
#include <future>
#include <set>

#include "core/host/frame_hook_watcher.h"
#include "core/pools/template_object_pool.h"
#include "core/support/core_test.h"
#include "core/utility/extension_methods.h"
#include "core/utility/file_utility.h"
#include "core/utility/native_proxy_utility.h"
#include "core/utility/remote_range.h"
#include "core/utility/simple_guid.h"
#include "core/utility/text_utility.h"
#include "engine/support/full_disk.h"

namespace {

using namespace Halvenir;
using namespace Halvenir::Utility;
using enum TargetDirectory;
using testing::ElementsAre;

using FileUtilityTest = CoreTest;
using UtilityTest = CoreTest;
using PoolTest = CoreTest;

TEST_F(FileUtilityTest, AWriteIsAllOrNothing) {
    EXPECT_EQ(FileUtility::ReadTextFile("a/b.txt", PersistentDataPath), std::nullopt);
    ASSERT_TRUE(FileUtility::WriteTextFile("a/b.txt", "\xEF\xBB\xBFold", PersistentDataPath));
    // The temporary `FullDisk` lives until the end of the whole expression, so the write runs
    // while it is in force and the read below does not. Splitting this into two statements would
    // end it before the write.
    const bool hasWritten = (FullDisk(2), FileUtility::WriteTextFile("a/b.txt", "new text", PersistentDataPath));
    EXPECT_FALSE(hasWritten);
    // The old text survives the failed write, and the byte order mark that was written in front of
    // it is not part of what is read. `Global` takes the full path, which shows that persistent
    // data lies under `DataFolder()`.
    EXPECT_EQ(FileUtility::ReadTextFile((DataFolder() / "a/b.txt").string(), Global), "old");

    std::promise<bool> written;
    FileUtility::WriteTextFileAsync("c", "later", Cache, [&](bool hasSucceeded) { written.set_value(hasSucceeded); });
    // This blocks the test's thread without running frames, so the callback must not depend on a
    // frame to be called.
    EXPECT_TRUE(written.get_future().get());
    EXPECT_EQ(FileUtility::ReadBinaryFile("c", Cache), "later");
    // Stops while `written` still exists. The fixture's destructor would do so only after this
    // local, which the callback refers to, is gone.
    Stop();
}

TEST_F(FileUtilityTest, AMoveNeverOverwrites) {
    FileUtility::WriteTextFile("a", "first", Cache);
    FileUtility::WriteTextFile("b", "second", Cache);
    EXPECT_FALSE(FileUtility::MoveFile("a", "b", Cache));
    ExpectError("occupied path");
    // A missing source gives false as well, but unlike the occupied target no error is expected
    // for it.
    EXPECT_FALSE(FileUtility::MoveFile("missing", "c", Cache));
    // Missing parent folders of the target are created by the move.
    EXPECT_TRUE(FileUtility::MoveFile("a", "deep/er/c", Cache));
    EXPECT_EQ(FileUtility::ReadTextFile("deep/er/c", Cache), "first");
    EXPECT_TRUE(FileUtility::DeleteDirectory("deep", Cache));
    EXPECT_FALSE(FileUtility::FileExists("deep/er/c", Cache));
}

TEST_F(FileUtilityTest, PackagedFilesCanOnlyBeRead) {
    WriteContent("notes.txt", "packaged");
    EXPECT_FALSE(FileUtility::WriteTextFile("notes.txt", "changed", StreamingAssets));
    ExpectError("You can't write to Streaming assets");
    // Nothing is returned to the caller here, so the logged error and the unchanged content below
    // are the evidence of the refusal.
    FileUtility::DeleteFile("notes.txt", StreamingAssets);
    ExpectError("You can't modify Streaming Assets");
    EXPECT_EQ(FileUtility::ReadTextFile("notes.txt", StreamingAssets), "packaged");
}

TEST_F(FileUtilityTest, PathsAreJoined) {
    // Empty parts are skipped and an existing trailing slash is not doubled.
    EXPECT_EQ(FileUtility::CombinePath({"a", "", "b/", "c"}), "a/b/c");
    EXPECT_EQ(FileUtility::FixPathFileProtocol("/a"), "file:///a");
    EXPECT_EQ(FileUtility::FixPathFileProtocol("jar:file://a"), "jar:file://a");
}

TEST_F(UtilityTest, CaseFollowsTheFormatAndTheCulture) {
    using enum TextCaseFormat;
    const std::tuple<const char*, TextCaseFormat, const char*, const char*> cases[] = {
        {"żółć привет", UpperCase, "", "ŻÓŁĆ ПРИВЕТ"},
        {"istanbul", UpperCase, "tr-TR", "İSTANBUL"},
        {"ISPARTA", LowerCase, "tr", "ısparta"},
        {"hello WORLD. how are YOU", SentenceCase, "", "Hello world. How are you"},
        {"  a.b. ", SentenceCase, "", "A.B."},
        {"a. .b", SentenceCase, "", "A..B"},
        {"   ", SentenceCase, "", ""},
        {"DON'T stop-go ÉTÉ", TitleCase, "", "Don't Stop-Go Été"},
    };
    for (const auto& [text, format, culture, expected] : cases)
        EXPECT_EQ(TextUtility::ToCase(text, format, culture), expected);
}

TEST_F(UtilityTest, RightToLeftIsFoundAnywhereInAText) {
    // Besides letters, the invisible right-to-left mark U+200F counts, and so does a character
    // beyond the 16-bit range.
    for (const char* text : {"abc \u05D0", "\u0645", "\u200F", "\U00010B7F"})
        EXPECT_TRUE(TextUtility::IsAnyCharacterRightToLeft(text)) << text;
    // U+0661 is an Arabic-Indic digit and does not count as right-to-left here.
    for (const char* text : {"", "abc 12", "\u0661", "\U00010C00"})
        EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft(text)) << text;
    // The byte FF never occurs in valid UTF-8. The answer is then false, and the error lists the
    // bytes of the text: 61 is the "a".
    EXPECT_FALSE(TextUtility::IsAnyCharacterRightToLeft("a\xFF"));
    ExpectError("Hex string dump:\n61 FF");
}

TEST_F(UtilityTest, TheStableHashNeverChanges) {
    // The numbers are pinned: a change to the algorithm that alters any result for these inputs
    // fails here. The empty text has a hash other than 0.
    EXPECT_EQ(TextUtility::StableHash(""), 371857150);
    EXPECT_EQ(TextUtility::StableHash("ab\U0001F697"), -689550999);
}

TEST_F(UtilityTest, GuidsCountInBase62AndDoNotCollide) {
    // Digits run 0-9, A-Z, a-z, so 9 is followed by A, and z wraps to 0 with a carry: "0z" gives
    // "10". When every digit wraps, the text grows by one, as "zz" to "000". In "a-z" the carry
    // turns the foreign "-" into 0 and stops there, leaving the "a".
    for (const auto& [guid, next] : {std::pair{"", "0"}, {"09", "0A"}, {"0z", "10"}, {"zz", "000"}, {"a-z", "a00"}}) {
        EXPECT_EQ(SimpleGuid::NextGuid(guid), next);
    }
    // A guid shorter than the wanted length starts the count of that length at its first value.
    EXPECT_EQ(SimpleGuid::NextGuidOfLength("z", 4), "0000");
    // With a fixed length there is no room to grow, so the step after "zz" throws.
    EXPECT_THROW(SimpleGuid::NextGuidOfLength("zz", 2), std::overflow_error);

    std::set<std::string> guids;
    // A repeated guid would leave the set smaller than 1000.
    for (int i = 0; i < 1000; ++i) guids.insert(SimpleGuid::NewGuid(8));
    EXPECT_EQ(guids.size(), 1000U);
}

// One place reads every remote number: whole or real, with blanks and a plus sign allowed, without the locale, and
// refusing what is no finite number of the type or lies outside the range; each refusal names the key and the text.
TEST_F(UtilityTest, ARemoteNumberIsReadWithinItsRangeOrRefusedWithItsKey) {
    constexpr RemoteRange Hours{0, 23};
    // Both bounds belong to the range: 0 and 23 are read, 24 and -1 are refused. The last case
    // does not fit an `int`, so it is reported as no number and not as out of range.
    const std::tuple<const char*, std::optional<int>, const char*> whole[] = {
        {"7", 7, nullptr},
        {" +23\n", 23, nullptr},
        {"0", 0, nullptr},
        {"24", std::nullopt, "The remote value HOUR is 24, which is not from 0 to 23; it is not used."},
        {"-1", std::nullopt, "The remote value HOUR is -1, which is not from 0 to 23"},
        {"early", std::nullopt, R"(The remote value HOUR is "early", which is no number; it is not used.)"},
        {"", std::nullopt, R"(The remote value HOUR is "", which is no number)"},
        {"7.5", std::nullopt, R"(HOUR is "7.5", which is no number)"},
        {"0x2", std::nullopt, R"(HOUR is "0x2", which is no number)"},
        {"99999999999", std::nullopt, R"(HOUR is "99999999999", which is no number)"},
    };
    for (const auto& [text, expected, error] : whole) {
        EXPECT_EQ(Hours.Read<int>("HOUR", text), expected) << text;
        // A null message marks a value that must be accepted.
        if (error) ExpectError(error);
    }

    constexpr RemoteRange Scales{0.5, 3};
    // The decimal comma is refused, and 1e400 is too large for a finite number. The upper bound 3
    // is accepted while 3.01 is not.
    const std::tuple<const char*, std::optional<float>, bool> real[] = {
        {"1.25", 1.25f, false},        {"3", 3.0f, false},           {"1e0", 1.0f, false},
        {"1,5", std::nullopt, true},   {"NaN", std::nullopt, true},  {"inf", std::nullopt, true},
        {"1e400", std::nullopt, true}, {"3.01", std::nullopt, true}, {"abc", std::nullopt, true},
    };
    for (const auto& [text, expected, isRefused] : real) {
        EXPECT_EQ(Scales.Read<float>("TIME_SCALE", text), expected) << text;
        if (isRefused) ExpectError("The remote value TIME_SCALE is ");
    }
    // This value needs more than 32 bits, so it checks that the wide type is used throughout.
    EXPECT_EQ(AnyNumber.Read<std::int64_t>("AMOUNT", "-9000000000"), -9'000'000'000);
}

TEST_F(UtilityTest, ListsAreShuffledAndThinned) {
    using namespace ExtensionMethods;
    const std::vector<int> numbers = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = numbers;
    // Index 8 is one past the last element; the call leaves the list as it was.
    Swap(shuffled, 0, 8);
    EXPECT_EQ(shuffled, numbers);
    Shuffle(shuffled);
    EXPECT_NE(shuffled, numbers);
    EXPECT_THAT(shuffled, testing::UnorderedElementsAreArray(numbers));
    // The first element of each key is kept: 1 and 2 have key 0, 3 to 5 have key 1, 6 to 8 have
    // key 2.
    EXPECT_THAT(DistinctBy(numbers, [](int number) { return number / 3; }), ElementsAre(1, 3, 6));
    // An empty list yields the default value of the element type.
    EXPECT_EQ(PickRandom(std::vector<int>()), 0);
}

TEST_F(UtilityTest, TheFirstComponentOnABranchHidesThoseBelowIt) {
    const auto root = engine::Object::Create("Root");
    // The branch is Root, Bare, Deep, Hidden. The search passes through Bare, which has no
    // watcher, and ends at Deep, so Hidden is not returned.
    const auto deep = engine::Object::Create("Deep", engine::Object::Create("Bare", root))->Add<FrameHookWatcher>();
    engine::Object::Create("Hidden", &deep->Owner())->Add<FrameHookWatcher>();
    EXPECT_THAT(ExtensionMethods::GetFirstComponents<FrameHookWatcher>(*root), ElementsAre(deep));
}

TEST_F(UtilityTest, ANativeProxyIsMadeOnceAndSetUpBeforeItWakes) {
    using Native::NativeProxyUtility;
    int enabled = 0;
    // The counter is attached by the set-up itself, so it can reach 1 only if the set-up runs
    // before the watcher is enabled. The second call must hand back the same proxy without
    // enabling it again.
    const auto setUp = [&](FrameHookWatcher& watcher) { watcher.Enabled.AddUnowned([&] { ++enabled; }); };
    const auto proxy = NativeProxyUtility::GetOrAddNativeProxy<FrameHookWatcher>("view", setUp);
    EXPECT_EQ(NativeProxyUtility::GetOrAddNativeProxy<FrameHookWatcher>("view", setUp), proxy);
    EXPECT_EQ(enabled, 1);
    NativeProxyUtility::RemoveNativeProxy<FrameHookWatcher>("view");
    // The name is free at once, while the object itself is gone only after the next frame, when
    // `proxy` turns empty.
    EXPECT_FALSE(NativeProxyUtility::GetNativeProxy<FrameHookWatcher>("view"));
    RunFrames(1);
    EXPECT_FALSE(proxy);
}

TEST_F(PoolTest, ItKeepsUpToItsCapAndIgnoresStrangers) {
    int destroyed = 0;
    ObjectPool<int> pool(
        {}, [&](const auto&) { ++destroyed; }, {}, 2);
    const std::vector taken = {pool.Get(), pool.Get(), pool.Get()};
    // With a cap of 2, the first release is kept, the repeat and the stranger are ignored, and
    // taken[1] fills the pool. Releasing taken[2] exceeds the cap, so it is destroyed: 2 inactive,
    // 1 destroyed.
    for (const auto& element : {taken[0], taken[0], std::make_shared<int>(), taken[1], taken[2]}) pool.Release(element);
    EXPECT_EQ(std::tuple(pool.Count(), pool.Inactive(), destroyed), std::tuple(3, 2, 1));
    // The element released last is handed out first. That leaves taken[0] for `Clear` to destroy,
    // the second destruction, and taken[1] can still be released afterwards.
    EXPECT_EQ(pool.Get(), taken[1]);
    pool.Clear();
    pool.Release(taken[1]);
    EXPECT_EQ(std::tuple(pool.Count(), pool.Inactive(), destroyed), std::tuple(0, 1, 2));
}

TEST_F(PoolTest, CopiesOfATemplateAreReusedUnlessSomeoneDestroyedThem) {
    const auto original = engine::Object::Create("Coin")->Add<FrameHookWatcher>();
    const auto parent = engine::Object::Create("Coins");
    parent->SetLocalScale(engine::Vec3(4));
    int taken = 0;
    TemplateObjectPool<FrameHookWatcher> pool(original, parent, true, {.objectTaken = [&](auto&) { ++taken; }});

    const auto first = pool.Get();
    const auto second = pool.Get();
    EXPECT_EQ(first->Owner().Parent(), parent);
    // The copy keeps a local scale of 1 although its parent is scaled by 4.
    EXPECT_EQ(first->Owner().LocalScale(), engine::Vec3(1));
    pool.Release(first);
    pool.Release(second);
    // `second` was released last and would be next, but it no longer exists. The pool skips it,
    // drops it from the count and returns `first`; this is the third taking.
    second->Owner().DestroyNow();
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(std::tuple(pool.Count(), taken), std::tuple(1, 3));
}

TEST_F(PoolTest, AnUnfitTemplateIsReported) {
    WriteContent("bare.json", R"({"name": "Bare"})");
    // Both faults are reported as the pool is constructed, before anything is taken from it.
    const TemplateObjectPool<> missing("nowhere");
    ExpectError("The resource under nowhere can't be found!");
    const TemplateObjectPool<FrameHookWatcher> bare("bare");
    ExpectError("requires component of Halvenir.FrameHookWatcher type");
}

TEST_F(PoolTest, PooledComponentsShareOneObject) {
    ComponentObjectPool<FrameHookWatcher> pool;
    pool.Populate(3);
    EXPECT_EQ(&pool.Get()->Owner(), pool.Root().Get());
    pool.Clear();
    // One of the three components is still taken when `Clear` runs; after a frame the shared
    // object lists a single component.
    RunFrames(1);
    EXPECT_EQ(pool.Root()->ComponentList().size(), 1U);
}

}  // namespace
