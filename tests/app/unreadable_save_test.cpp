#include <fstream>
#include <random>

#include "app/support/play.h"
#include "engine/platform/files.h"
#include "engine/platform/key_value_store.h"

using engine::KeyValueStore;
using testing::HasSubstr;

namespace {

/// The game as a player finds it whose save, from after the first win, has been damaged.
class DamagedSaveSlow : public PlayTest {
protected:
    static constexpr const char* Chunk = "chunk_0_0";
    static constexpr const char* KeyList = "dict_formatter_meta_0";

    void SetUp() override { Play("settle; tap Play; drive careful; claim"); }

    /// Changes the stored save as `change` does, and notes what it holds afterwards.
    void Damage(const std::function<void()>& change) {
        KeyValueStore::Open(data.Path() / "saves.db");
        change();
        damaged = Stored();
        KeyValueStore::Close();
    }

    /// The chunk and the keys that name it.
    std::vector<std::string> Stored() const {
        std::vector<std::string> values{KeyValueStore::GetString(Chunk)};
        for (const std::string& key : KeyValueStore::Keys()) {
            if (key.starts_with("dict_formatter_")) values.push_back(key + " = " + KeyValueStore::GetString(key));
        }
        return values;
    }

    std::vector<std::string> StoredNow() const {
        KeyValueStore::Open(data.Path() / "saves.db");
        std::vector<std::string> values = Stored();
        KeyValueStore::Close();
        return values;
    }

    std::vector<Report> PlayDamaged(const std::string& script) const {
        const Outcome outcome = Playtest("until CoreMessage;" + script).Run();
        EXPECT_EQ(outcome.status, 0) << outcome.log;
        EXPECT_THAT(outcome.log, HasSubstr("Saved invalid data dump"));
        // No claim offers gold that the store then refuses.
        EXPECT_THAT(outcome.log, testing::Not(HasSubstr("until data container")));
        return Report::AllIn(outcome.output);
    }

    std::vector<std::string> damaged;
};

/// One whose chunk has been cut short.
class UnreadableSaveSlow : public DamagedSaveSlow {
protected:
    void SetUp() override {
        DamagedSaveSlow::SetUp();
        Damage([] { KeyValueStore::SetString(Chunk, KeyValueStore::GetString(Chunk).substr(0, 400)); });
    }
};

TEST_F(UnreadableSaveSlow, IsLeftAloneByAPlayerWhoPlaysOn) {
    const Report end = PlayDamaged("tap Close; settle; tap Play; drive careful; claim; report").at(0);
    EXPECT_TRUE(end.Lists("controls", "Play"));
    EXPECT_EQ(end["balance"], 0);
    EXPECT_EQ(StoredNow(), damaged);
}

TEST_F(UnreadableSaveSlow, OnceResetEarnsAndSavesAgain) {
    const auto reports = PlayDamaged("tap First; settle; report; tap Play; drive careful; claim; report; crash");
    EXPECT_EQ(reports.at(0)["balance"], 0);
    EXPECT_GT(reports.at(1)["balance"], 0);
    EXPECT_EQ(reports.at(1)["errors"], 0);
    EXPECT_EQ(Play("settle; report").front()["balance"], reports.at(1)["balance"]);
}

/// One whose key list has lost a letter of its name or of its value, so that it no longer names the chunk.
class UnlistedSaveSlow : public DamagedSaveSlow, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DamagedSaveSlow::SetUp();
        Damage([renamesList = GetParam()] {
            if (renamesList) {
                KeyValueStore::SetString("dict_formatter_meua_0", KeyValueStore::GetString(KeyList));
                KeyValueStore::DeleteKey(KeyList);
            } else {
                KeyValueStore::SetString(KeyList, "chunk_0_O");
            }
        });
    }
};

INSTANTIATE_TEST_SUITE_P(, UnlistedSaveSlow, testing::Bool(),
                         [](const auto& info) { return info.param ? "RenamedList" : "ChangedValue"; });

TEST_P(UnlistedSaveSlow, IsTakenForDamageAndLeftAlone) {
    const Report end = PlayDamaged("tap Close; settle; tap Play; drive careful; claim; report").at(0);
    EXPECT_TRUE(end.Lists("controls", "Play"));
    EXPECT_EQ(end["balance"], 0);
    EXPECT_EQ(StoredNow(), damaged);
}

/// Progress that lies in the store beside the data container, stored as no save writes it: the level reached as a text,
/// an upgrade above the top, and another's key renamed.
TEST_F(DamagedSaveSlow, ProgressThatDoesNotReadIsToldOnceWithWhatWasKept) {
    Damage([] {
        KeyValueStore::SetString("user lastPlayedLevelIndex", "5");
        KeyValueStore::SetInt("user car Scrapper Fuel currentLvl", 13);
        KeyValueStore::DeleteKey("user global GoldMult currentLvl");
        KeyValueStore::SetInt("user global GoldMult currentLvX", 1);
    });
    const Outcome outcome = Playtest("until CoreMessage; report; tap First; wait 3; report").Run();
    ASSERT_EQ(outcome.status, 0) << outcome.log;
    const auto reports = Report::AllIn(outcome.output);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["level"], 1);
    EXPECT_EQ(reports[0]["upgrades/Fuel"], 12);
    EXPECT_GT(reports[0]["balance"], 0);
    EXPECT_THAT(outcome.log,
                HasSubstr(fmt::format("the player was told: Your save was damaged. We kept level\u00a01, {0}\u00a0gold "
                                      "and your upgrades.",
                                      reports[0]["balance"])));
    EXPECT_THAT(outcome.log, HasSubstr("'user lastPlayedLevelIndex' holds the text '5'"));
    EXPECT_THAT(outcome.log, HasSubstr("'user global GoldMult currentLvl' is missing, though it was written"));
    EXPECT_FALSE(reports[1].Lists("windows", "CoreMessage"));

    const Outcome next = Playtest("settle; wait 3; report").Run();
    EXPECT_THAT(next.log, Not(HasSubstr("the player was told")));
    EXPECT_THAT(next.log, Not(HasSubstr("The stored progress")));
    EXPECT_EQ(Report::AllIn(next.output).at(0)["upgrades/Fuel"], 12);
}

/// The gold that an end screen offered, changed in the store after the claim: to more than was offered, or to a value
/// of a kind that no save writes. Each is told at the next start alone, and none is paid.
TEST_F(DamagedSaveSlow, AnOfferThatNoEndScreenMadeIsToldOnceAndNotPaid) {
    constexpr const char* Offer = "user unclaimedReward";
    const std::pair<const char*, std::function<void()>> offers[] = {
        {"100,000", [] { KeyValueStore::SetInt(Offer, 100'000); }},
        {"the largest integer", [] { KeyValueStore::SetInt(Offer, std::numeric_limits<int>::max()); }},
        {"the text '0'", [] { KeyValueStore::SetString(Offer, "0"); }},
        {"the text 'abc'", [] { KeyValueStore::SetString(Offer, "abc"); }},
        {"the fraction 0.0", [] { KeyValueStore::SetFloat(Offer, 0); }},
        {"-5", [] { KeyValueStore::SetInt(Offer, -5); }},
    };
    const double balance = Play("settle; report").front()["balance"];
    ASSERT_GT(balance, 0);
    for (const auto& [name, change] : offers) {
        SCOPED_TRACE(name);
        Damage(change);
        for (int start = 0; start < 3; ++start) {
            const Outcome outcome = Playtest("settle; wait 3; report").Run();
            ASSERT_EQ(outcome.status, 0) << outcome.log;
            const Report report = Report::AllIn(outcome.output).at(0);
            EXPECT_EQ(report["balance"], balance) << start;
            EXPECT_EQ(outcome.log.find("the player was told") != std::string::npos, start == 0) << start;
        }
    }
}

/// A game of three wins whose last load was the practice, from the map: once the reset of its unreadable gold has
/// wiped the wins, only the furthest level reached keeps the map open.
TEST_F(DamagedSaveSlow, AResetOfTheGoldLeavesTheMapOpenAsFarAsTheLevelsReached) {
    constexpr const char* ToTheMap = "settle; tap Map; wait 1; report";
    const std::vector<std::string> levels = {"fresh_paint", "market_day", "timber", "loose_rocks"};
    const Report reached = Play(fmt::format("tap Play; drive careful; claim; tap Play; drive careful; claim; {0}; "
                                            "tap practice; wait 1; tap Play; wait 3",
                                            ToTheMap))
                               .front();
    Damage([] { KeyValueStore::SetString(Chunk, KeyValueStore::GetString(Chunk).substr(0, 400)); });
    const auto reports = PlayDamaged(fmt::format("tap First; {0}", ToTheMap));
    ASSERT_EQ(reports.size(), 1u);
    for (const std::string& level : levels) {
        EXPECT_EQ(reports[0].Lists("controls", level), reached.Lists("controls", level)) << level;
    }
    EXPECT_TRUE(reached.Lists("controls", "timber"));
    EXPECT_FALSE(reached.Lists("controls", "loose_rocks"));
}

/// A save that nothing could be read of, where the player would tap Play as soon as the popups of a new game have gone.
class NewGameSlow : public PlayTest {};

TEST_F(NewGameSlow, IsToldBeforeARunCanStart) {
    std::mt19937 noise(7);
    std::string file(64 << 10, '\0');
    std::ranges::generate(file, [&] { return static_cast<char>(noise()); });
    data.Write("saves.db", file);

    const Outcome outcome =
        Playtest("tap Accept; tap Close; until CoreMessage 5; report; tap First; tap Play; wait 2; report").Run();
    ASSERT_EQ(outcome.status, 0) << outcome.log;
    const auto reports = Report::AllIn(outcome.output);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].Lists("windows", "CoreMessage"));
    EXPECT_FALSE(reports[0].Lists("windows", "HudWindow"));
    EXPECT_THAT(outcome.log, HasSubstr("the player was told: Your save couldn't be read, so a new game begins."));
    EXPECT_TRUE(reports[1].Lists("windows", "HudWindow"));
}

TEST_F(DamagedSaveSlow, ASaveThatWentMissingIsToldAsNotFound) {
    for (const char* name : {"saves.db", "saves.db-wal", "saves.db-shm"}) std::filesystem::remove(data.Path() / name);
    const Outcome outcome = Playtest("tap Accept; tap Close; until CoreMessage 5").Run();
    ASSERT_EQ(outcome.status, 0) << outcome.log;
    EXPECT_THAT(outcome.log, HasSubstr("the player was told: Your save couldn't be found, so a new game begins. (under "
                                       "the title 'Save not found')"));
}

/// What of the made save a damage leaves to read.
enum class Kept { Everything, LevelAndUpgrades, Nothing };

/// One way in which a save is damaged on disk, and what the game makes of it.
struct FileDamage {
    const char* name;
    /// Whether the save was left by a crash, with its newest commits still in the log, rather than by a quit.
    bool isLeftByCrash;
    /// The file damaged: "" for the save, "-wal" for its log.
    const char* suffix;
    std::function<void(std::string&)> change;
    /// From the start to the message about the damage.
    const char* toMessage;
    Kept kept;
    /// Whether a write finds the damage, not the open.
    bool isFoundWriting = false;
    /// Whether SQLite reads the file alone, past damage that comes before the log's commits, so that what those
    /// changed of the file's entries is lost.
    bool readsTheFileAlone = false;
    /// Whether a write of the next run finds the damage, so that the new file keeps what that run added.
    bool isFoundByARun = false;
};

void PrintTo(const FileDamage& damage, std::ostream* out) {
    *out << damage.name;
}

constexpr std::size_t PageSize = 4096;

/// Damages the record of a key in the key index, so that the table still reads and only a save that looks the key up
/// finds it: the type of the key, 0x33 for a text of 19 bytes, becomes 0xE7.
std::function<void(std::string&)> DamageIndexedKey(std::string_view key) {
    return [key](std::string& file) {
        constexpr char IndexLeafPage = 0x0A;
        for (std::size_t page = 0; page < file.size(); page += PageSize) {
            const std::size_t at = file.find(key, page);
            if (file[page] != IndexLeafPage || at >= page + PageSize) continue;
            ASSERT_EQ(file.at(at - 2), static_cast<char>(13 + 2 * key.size()));
            file[at - 2] = '\xE7';
            return;
        }
        FAIL() << "No page of the key index holds " << key;
    };
}

/// The game as a player finds it whose save, of three runs won and upgrades bought, was damaged on disk in one way.
class DamagedFileSlow : public PlayTest, public testing::WithParamInterface<FileDamage> {
protected:
    /// One save is made for all cases: left by a crash, and then, in another folder, by a quit after one more start.
    static void SetUpTestSuite() {
        leftByCrash.emplace();
        const Outcome outcome =
            PlaytestIn(leftByCrash->Path(),
                       "settle; tap Play; drive careful; claim; shop; tap Play; drive careful; claim; shop;"
                       "tap Play; drive careful; claim; shop; report; crash",
                       {})
                .Run();
        ASSERT_EQ(outcome.status, 0) << outcome.log;
        made.emplace(Report::AllIn(outcome.output).at(0));
        ASSERT_TRUE(std::filesystem::exists(leftByCrash->Path() / "saves.db-wal"));

        leftByQuit.emplace();
        std::filesystem::copy(leftByCrash->Path(), leftByQuit->Path(), std::filesystem::copy_options::recursive);
        const Outcome quit = PlaytestIn(leftByQuit->Path(), "settle; report", {}).Run();
        ASSERT_EQ(quit.status, 0) << quit.log;
        ASSERT_FALSE(std::filesystem::exists(leftByQuit->Path() / "saves.db-wal"));
        ExpectSameProgress(Report::AllIn(quit.output).at(0), *made);
        ASSERT_GT((*made)["upgrades/Health"], 1);

        // The last upgrade is in the log alone, so that a reading which stops at its first frame loses it.
        const TemporaryFolder fileAlone;
        std::filesystem::copy(leftByCrash->Path() / "saves.db", fileAlone.Path());
        const Outcome alone = PlaytestIn(fileAlone.Path(), "settle; report", {}).Run();
        ASSERT_EQ(alone.status, 0) << alone.log;
        inFile.emplace(Report::AllIn(alone.output).at(0));
        EXPECT_LT((*inFile)["upgrades/Health"], (*made)["upgrades/Health"]);
        isMade = true;
    }

    static void TearDownTestSuite() {
        isMade = false;
        made.reset();
        inFile.reset();
        leftByCrash.reset();
        leftByQuit.reset();
    }

    /// Copies the made save into the test's folder, damaged.
    void SetUp() override {
        ASSERT_TRUE(isMade);
        const FileDamage& damage = GetParam();
        std::filesystem::copy(
            (damage.isLeftByCrash ? leftByCrash : leftByQuit)->Path(), data.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::string bytes = Read(std::string("saves.db") + damage.suffix);
        damage.change(bytes);
        data.Write(std::string("saves.db") + damage.suffix, bytes);
        file = Read("saves.db");
        log = Read("saves.db-wal");
    }

    std::string Read(const std::string& name) const { return engine::ReadFile(data.Path() / name).value_or(""); }

    static void ExpectSameProgress(const Report& report, const Report& expected) {
        for (const char* value : {"level", "balance", "upgrades/Fuel", "upgrades/Health", "upgrades/GoldMult"}) {
            EXPECT_EQ(report[value], expected[value]) << value;
        }
    }

    /// What the player is told of a save that kept what the report shows.
    static std::string MessageOf(Kept kept, const Report& report) {
        switch (kept) {
            case Kept::Everything:
                return fmt::format("Your save was damaged. We kept level\u00a0{0}, {1}\u00a0gold and your upgrades.",
                                   report["level"], report["balance"]);
            case Kept::LevelAndUpgrades:
                return fmt::format("Your save was damaged. We kept level\u00a0{0} and your upgrades.", report["level"]);
            case Kept::Nothing: return "Your save couldn't be read, so a new game begins. The old file is kept aside.";
        }
        return {};
    }

    static inline bool isMade = false;
    static inline std::optional<TemporaryFolder> leftByCrash;
    static inline std::optional<TemporaryFolder> leftByQuit;
    /// The progress in the made save, and in its file without the log.
    static inline std::optional<Report> made;
    static inline std::optional<Report> inFile;
    /// The damaged save and its log, as the game found them.
    std::string file;
    std::string log;
};

TEST_P(DamagedFileSlow, KeepsWhatStillReadsSaysSoOnceAndSavesAgain) {
    const FileDamage& damage = GetParam();
    const Outcome outcome = Playtest(std::string(damage.toMessage) + "; report; tap First; settle; report").Run();
    ASSERT_EQ(outcome.status, 0) << outcome.log;
    const auto reports = Report::AllIn(outcome.output);
    ASSERT_GE(reports.size(), 2u);
    const Report& atMessage = reports.end()[-2];
    const Report& afterMessage = reports.back();

    // The damaged files are set aside as they were found, and nothing else is.
    EXPECT_EQ(Read("saves.db.unreadable-1"), file);
    if (damage.isLeftByCrash) {
        EXPECT_EQ(Read("saves.db.unreadable-1-wal"), log);
    }
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "saves.db.unreadable-2"));

    // The message shows over the main screen, and not before: not over a run, nor under another popup.
    EXPECT_THAT(outcome.log, HasSubstr("the player was told: " + MessageOf(damage.kept, atMessage)));
    EXPECT_TRUE(atMessage.Lists("windows", "General"));
    EXPECT_FALSE(atMessage.Lists("windows", "HudWindow"));
    EXPECT_FALSE(atMessage.Lists("controls", "Accept"));
    for (auto report = reports.begin(); report != reports.end() - 2; ++report) {
        EXPECT_FALSE(report->Lists("windows", "CoreMessage")) << report->Line();
    }
    if (damage.isFoundWriting) {
        EXPECT_THAT(outcome.log, HasSubstr("found damaged by a write"));
    }

    switch (damage.kept) {
        case Kept::Everything: {
            if (!damage.isFoundByARun) {
                ExpectSameProgress(afterMessage, damage.readsTheFileAlone ? *inFile : *made);
                break;
            }
            // Found by the save of the next run, told once it is over, and kept with what that run added.
            EXPECT_TRUE(reports.front().Lists("windows", "HudWindow"));
            EXPECT_LT(outcome.log.find(fmt::format("level_{}_start", (*made)["level"])),
                      outcome.log.find("found damaged by a write"));
            EXPECT_EQ(afterMessage["level"], (*made)["level"] + 1);
            EXPECT_GT(afterMessage["balance"], (*made)["balance"]);
            for (const char* upgrade : {"upgrades/Fuel", "upgrades/Health", "upgrades/GoldMult"}) {
                EXPECT_EQ(afterMessage[upgrade], (*made)[upgrade]) << upgrade;
            }
            break;
        }
        case Kept::LevelAndUpgrades:
            // Gold that did not read was offered for a reset, which was taken.
            EXPECT_THAT(outcome.log, HasSubstr("Saved invalid data dump"));
            EXPECT_EQ(afterMessage["level"], (*made)["level"]);
            EXPECT_EQ(afterMessage["balance"], 0);
            EXPECT_EQ(afterMessage["upgrades/Health"], (*made)["upgrades/Health"]);
            break;
        case Kept::Nothing:
            EXPECT_EQ(afterMessage["balance"], 0);
            EXPECT_LT(afterMessage["upgrades/Health"], (*made)["upgrades/Health"]);
            break;
    }

    // The next start tells nothing, and a run's gold from then on is kept.
    const auto next = Play("settle; wait 3; report; tap Play; drive careful; claim; report");
    EXPECT_FALSE(next.at(0).Lists("windows", "CoreMessage"));
    ExpectSameProgress(next.at(0), afterMessage);
    EXPECT_GT(next.at(1)["balance"], afterMessage["balance"]);
    ExpectSameProgress(Play("settle; report").at(0), next.at(1));
}

const FileDamage fileDamage[] = {
    // Found by the first write of the start, as the main screen comes up.
    {"IndexByte", false, "", DamageIndexedKey("QN_LIFETIME_REVENUE"), "until CoreMessage", Kept::Everything, true},
    {"HeaderZeroed", false, "", [](std::string& file) { std::fill_n(file.begin(), 100, '\0'); }, "until CoreMessage",
     Kept::Everything},
    {"CutAtHalf", false, "", [](std::string& file) { file.resize(file.size() / 2); },
     "until CoreMessage; tap First; tap Accept; tap Close; until CoreMessage", Kept::LevelAndUpgrades},
    {"Noise", false, "",
     [](std::string& file) {
         std::mt19937 noise(7);
         std::ranges::generate(file, [&] { return static_cast<char>(noise()); });
     },
     // A new game asks for consent and offers the cars first.
     "tap Accept; tap Close; until CoreMessage", Kept::Nothing},
    {"EmptiedBesideItsLog", true, "", [](std::string& file) { file.clear(); }, "until CoreMessage", Kept::Everything},
    // The first frame of the log, which later commits follow, and which SQLite stops its reading at.
    {"LogFrame", true, "-wal", [](std::string& log) { log.at(32 + 24 + 1000) ^= 0x40; }, "until CoreMessage",
     Kept::Everything, false, true},
    // A salt of the log's header, after which SQLite takes the log for empty.
    {"LogHeader", true, "-wal", [](std::string& log) { log.at(17) ^= 0x01; }, "until CoreMessage", Kept::Everything,
     false, true},
    // A schema format that SQLite does not know, which it refuses the file for.
    {"SchemaFormat", false, "", [](std::string& file) { file.at(47) = 5; }, "until CoreMessage", Kept::Everything},
    // A key that the start does not write, and a run does.
    {"IndexByteOfTheLevel", false, "", DamageIndexedKey("user lastPlayedLevelIndex"),
     "settle; tap Play; drive careful 5; report; drive careful; reach Claim; tap Claim; until CoreMessage",
     Kept::Everything, true, false, true},
};

INSTANTIATE_TEST_SUITE_P(, DamagedFileSlow, testing::ValuesIn(fileDamage),
                         [](const auto& info) { return info.param.name; });

/// The same damage, met by a player who taps Play as often as a finger can from the moment the main screen shows.
class HurriedPlayerSlow : public DamagedFileSlow {};

TEST_P(HurriedPlayerSlow, IsToldBeforeTheMainScreenTakesATap) {
    // A new game asks for consent and offers the cars first. A finger that has just lifted from the cars' Close needs
    // a tenth of a second to come down again.
    std::string script = GetParam().kept == Kept::Nothing ? "tap Accept; tap Close; wait 0.1;" : "";
    for (int tick = 0; tick < 50; ++tick) script += "report; try Play; wait 0.1;";
    const Outcome outcome = Playtest(script).Run();
    ASSERT_EQ(outcome.status, 0) << outcome.log;
    const auto reports = Report::AllIn(outcome.output);
    const auto told =
        std::ranges::find_if(reports, [](const Report& report) { return report.Lists("windows", "CoreMessage"); });
    ASSERT_NE(told, reports.end());
    for (auto report = reports.begin(); report != told; ++report) {
        EXPECT_FALSE(report->Lists("controls", "Play")) << report->Line();
    }
    for (const Report& report : reports) EXPECT_FALSE(report.Lists("windows", "HudWindow")) << report.Line();
}

INSTANTIATE_TEST_SUITE_P(, HurriedPlayerSlow, testing::Values(fileDamage[1], fileDamage[3], fileDamage[4]),
                         [](const auto& info) { return info.param.name; });

/// The same damage, where the game ends before the main screen could tell of it.
class UntoldDamageSlow : public DamagedFileSlow {};

TEST_P(UntoldDamageSlow, IsToldAtTheNextStart) {
    const FileDamage& damage = GetParam();
    // Quit before the main screen has shown, or, for damage that a write finds, while a window covers it.
    const Outcome first = Playtest(damage.isFoundWriting ? "wait 0.3; show Settings; wait 1" : "wait 0.3").Run();
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_THAT(first.log, HasSubstr("set aside"));
    EXPECT_THAT(first.log, Not(HasSubstr("the player was told")));

    const Outcome next = Playtest("until CoreMessage; report; tap First; settle").Run();
    ASSERT_EQ(next.status, 0) << next.log;
    EXPECT_THAT(next.log,
                HasSubstr("the player was told: " + MessageOf(damage.kept, Report::AllIn(next.output).at(0))));
    EXPECT_EQ(Read("saves.db.unreadable-1"), file);
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "saves.db.unreadable-2"));
    EXPECT_THAT(Playtest("settle; wait 3").Run().log, Not(HasSubstr("the player was told")));
}

INSTANTIATE_TEST_SUITE_P(, UntoldDamageSlow, testing::Values(fileDamage[0], fileDamage[1]),
                         [](const auto& info) { return info.param.name; });

/// The same damage, told, where the game is then killed before it saves again, as a phone kills an app that waits in
/// the background.
class ToldDamageSlow : public DamagedFileSlow {};

TEST_P(ToldDamageSlow, IsNotToldAgainAfterAKill) {
    const Outcome first = Playtest(std::string(GetParam().toMessage) + "; tap First; wait 12; crash").Run();
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_THAT(first.log, HasSubstr("the player was told"));
    for (int start = 0; start < 2; ++start) {
        const Outcome next = Playtest("settle; wait 3; crash").Run();
        ASSERT_EQ(next.status, 0) << next.log;
        EXPECT_THAT(next.log, Not(HasSubstr("the player was told"))) << start;
    }
}

INSTANTIATE_TEST_SUITE_P(, ToldDamageSlow, testing::Values(fileDamage[1]),
                         [](const auto& info) { return info.param.name; });

}  // namespace
