/*
 * Tests when the data service writes: by a container's saving mode, by batched requests, and by
 * saves that are serialized on worker threads. The Saving fixture records two events in one list,
 * where a container key stands for a save of the whole container and a property key for a save of
 * that property. Tests boot, start recording, change values or ask for saves, and then take the
 * list. Those that check what reached the store restart the program and read the values again.
 */
#include "core/config/config_tools.h"
#include "data/binary/binary_serializer.h"
#include "data/support/data_test.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Saving : public DataTest {
protected:
    // Subscribes to the service that is current at the time of the call, so it has to come after
    // BootData.
    void RecordSaves() {
        Data()->WillSaveContainer.AddUnowned([this](const std::string& key) { saves.push_back(key); });
        Data()->WillSaveProperty.AddUnowned([this](const std::string& key) { saves.push_back(key); });
    }

    // Empties the list as it hands it over, so each expectation covers just the steps since the
    // last call.
    std::vector<std::string> TakeSaves() { return std::exchange(saves, {}); }

    // The extra members are put in front of the mode, so a non-empty text must end with a comma.
    static std::string WithMode(std::string_view key, std::string_view mode, std::string_view members = {}) {
        return Container(key, BinaryLayout, fmt::format(R"({0}"savingMode": "{1}")", members, mode));
    }

private:
    std::vector<std::string> saves;
};

TEST_F(Saving, FollowsEachContainersMode) {
    BootData(WithMode("Local", "Minimal") + "," + WithMode("Eager", "Aggresive") + "," + WithMode("Shy", "ManualOnly"));
    RecordSaves();
    const auto eager = Number("eager", "Eager");
    eager->SetValue(1);
    Number("minimal")->SetValue(1);
    Number("shy", "Shy")->SetValue(1);
    EXPECT_THAT(TakeSaves(), ElementsAre("eager"));
    // Creating "eager" also asked for a save of its container, which comes with the next frame
    // even though the value is already written.
    RunFrames(1);
    EXPECT_THAT(TakeSaves(), ElementsAre("Eager"));

    // Pausing saves the first two containers but leaves out "Shy", whose mode is manual.
    Engine().SetPaused(true);
    EXPECT_THAT(TakeSaves(), ElementsAre("Local", "Eager"));
    Engine().SetPaused(false);
    Data()->RemoveProperty("eager");
    // The pointer still refers to the removed property, and a change to that must no longer cause
    // a save.
    eager->SetValue(2);
    EXPECT_THAT(TakeSaves(), IsEmpty());

    const Outcome all;
    // An explicit request covers the manual container as well.
    Data()->SaveAllImmediately(all);
    EXPECT_TRUE(all.HasSucceeded());
    EXPECT_THAT(TakeSaves(), ElementsAre("Local", "Eager", "Shy"));
}

TEST_F(Saving, SavesTheNewPropertiesOfAFrameTogetherAndEachChangeAtOnce) {
    BootData(WithMode("Local", "Aggresive"));
    RecordSaves();
    // Fifty new properties lead to one save of the container in the next frame, not to fifty
    // saves.
    for (int index = 0; index < 50; ++index) Number(fmt::format("new{}", index));
    EXPECT_THAT(TakeSaves(), IsEmpty());
    RunFrames(1);
    EXPECT_THAT(TakeSaves(), ElementsAre("Local"));

    // A property made in this very frame still reaches the disk within the call that changes it.
    Number("fresh")->SetValue(7);
    EXPECT_THAT(TakeSaves(), ElementsAre("fresh"));
    RestartAfterKill();
    EXPECT_EQ(Number("fresh")->Value(), 7);
    EXPECT_TRUE(Data()->ContainsPropertyKey("new49"));
}

TEST_F(Saving, WatchesPropertiesThatComeToAnAggressiveContainerLater) {
    BootData(Container("Local"));
    Number("loaded");
    // Loading is put off, so "loaded" enters the container after the service has started and must
    // be watched from then on.
    BootData(WithMode("Local", "Aggresive", R"("initializeAutomatically": false, )"));
    Data()->InitializeDataContainer("Local");
    Data()->GetTemporaryProperty<int>("promoted");
    RecordSaves();
    Number("loaded")->SetValue(1);
    Number("promoted")->SetValue(2);
    EXPECT_THAT(TakeSaves(), ElementsAre("loaded", "promoted"));

    RestartAfterKill();
    Data()->InitializeDataContainer("Local");
    EXPECT_EQ(Number("loaded")->Value(), 1);
}

TEST_F(Saving, TakesANewModeFromAPatch) {
    BootData(WithMode("Local", "Minimal"));
    const auto score = Number("score");
    RecordSaves();
    const auto changeUnder = [&](std::string_view mode) {
        // Patches the running configuration without a new boot. The score then rises by one, so
        // the recorded saves show which mode is in force.
        Halvenir::Config::ConfigTools::ApplyPatch("{" + DataNode(WithMode("Local", mode)) + "}", false);
        score->SetValue(score->Value() + 1);
        return TakeSaves();
    };
    EXPECT_THAT(changeUnder("Aggresive"), ElementsAre("score"));
    EXPECT_THAT(changeUnder("ManualOnly"), IsEmpty());
    // The manual mode holds at shutdown too.
    Stop();
    EXPECT_THAT(TakeSaves(), IsEmpty());
}

class Batching : public Saving, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        // The manual mode keeps automatic saves out of the list, and serializing without a thread
        // leaves the half second of batching as the delay to measure.
        BootData(WithMode("Local", "ManualOnly",
                          R"("enableSaveBatching": true, "saveBatchingDuration": 0.5, "serializeOnThread": false, )"),
                 fmt::format(R"("saveRequestBatcherTypeName": "{0}")", GetParam()));
        Number("a")->SetValue(1);
        Number("b")->SetValue(2);
        RecordSaves();
    }

    const Outcome first;
    const Outcome second;
};

INSTANTIATE_TEST_SUITE_P(, Batching, testing::Values("TaskSaveRequestBatcher", "RoutineSaveRequestBatcher"),
                         [](const auto& info) { return info.param; });

TEST_P(Batching, MergesTheRequestsOfOneWait) {
    Data()->SaveProperty("a", first);
    // The wait runs from the first request: 0.3 + 0.15 = 0.45 seconds is short of 0.5, and 0.55 is
    // past it. A wait begun anew by the second request would last until 0.8.
    RunFor(0.3);
    Data()->Save("Local", second);
    RunFor(0.15);
    EXPECT_THAT(TakeSaves(), IsEmpty());
    RunFor(0.1);
    // A request for a property and one for its container merge into a single save of the
    // container.
    EXPECT_THAT(TakeSaves(), ElementsAre("Local"));
    EXPECT_TRUE(first.HasSucceeded() && second.HasSucceeded());
}

TEST_P(Batching, EndsWithAnImmediateRequest) {
    Data()->SaveProperty("a", first);
    RunFor(0.3);
    Data()->SavePropertyImmediately("b", second);
    // The immediate request takes the waiting one along, and both callers have their result when
    // the call returns.
    EXPECT_THAT(TakeSaves(), ElementsAre("a", "b"));
    EXPECT_TRUE(first.HasSucceeded() && second.HasSucceeded());

    // The wait that was cancelled must not end the next one early.
    Data()->Save("Local");
    // The cancelled wait had 0.2 of its 0.5 seconds left, so it would have fired within these 0.4.
    RunFor(0.4);
    EXPECT_THAT(TakeSaves(), IsEmpty());
}

TEST_P(Batching, IsCarriedOutAtQuitButBringsNothingClearedBack) {
    Data()->SaveProperty("a", first);
    // Clears the container while the request for "a" is still waiting. Quitting then has to save
    // "c" without writing "a" again.
    Data()->Clear("Local");
    Number("c")->SetValue(3);
    Data()->SaveProperty("c", second);
    RestartProgram();
    EXPECT_FALSE(Data()->ContainsPropertyKey("a"));
    EXPECT_EQ(Number("c")->Value(), 3);
}

/// Both layouts in the binary format, which is the one that is serialized on a thread.
class SavingOnThreads : public Saving, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        const std::string layout = fmt::format(
            R"({{"providerTypeName": "Halvenir.Data.KeystashDataProvider", "formatterTypeName": "Halvenir.Data.{0}"}})",
            GetParam());
        BootData(Container("Local", layout, R"("savingMode": "ManualOnly")"));
        Number("a")->SetValue(1);
        Number("b")->SetValue(1);
    }

    const Outcome older;
};

INSTANTIATE_TEST_SUITE_P(, SavingOnThreads,
                         testing::Values("StringContainerToDictionaryProviderFormatter",
                                         "DictionaryContainerFormatter"),
                         [](const auto& info) { return info.index == 0 ? "Binary" : "PerKey"; });

TEST_P(SavingOnThreads, MergesTheRequestsThatArriveMeanwhile) {
    RecordSaves();
    const Outcome second;
    const Outcome third;
    Data()->Save("Local", older);
    Data()->Save("Local", second);
    Data()->Save("Local", third);
    // Comes after all three requests, yet the 2 is stored: the second and third merge into one
    // save, which takes its values once the first is done. That makes two recorded saves for three
    // requests.
    Number("a")->SetValue(2);
    EXPECT_FALSE(older.IsKnown());
    EXPECT_TRUE(Await(older) && Await(second) && Await(third));
    EXPECT_THAT(TakeSaves(), ElementsAre("Local", "Local"));
    RestartAfterKill();
    EXPECT_EQ(Number("a")->Value(), 2);
}

TEST_P(SavingOnThreads, NeverLandsOnANewerSave) {
    Data()->Save("Local", older);
    Number("a")->SetValue(2);
    Data()->SavePropertyImmediately("a");
    // The older save was asked for while "a" was 1. It must still store "b" but leave the newer 2
    // alone.
    EXPECT_TRUE(Await(older));
    RestartAfterKill();
    EXPECT_EQ(Number("a")->Value(), 2);
    EXPECT_EQ(Number("b")->Value(), 1) << "Only the older save named this one.";
}

TEST_P(SavingOnThreads, NeverUndoesADeletion) {
    Data()->SaveImmediately("Local");
    Data()->Save("Local", older);
    const Outcome deletion;
    // Asked for while the older save, which still includes "a", is under way. The immediate saves
    // that follow must not bring "a" back either.
    Data()->DeleteProperty("a", deletion);
    Data()->SavePropertyImmediately("b");
    Data()->SaveImmediately("Local");
    EXPECT_TRUE(Await(older) && Await(deletion));
    RestartAfterKill();
    EXPECT_FALSE(Data()->ContainsPropertyKey("a"));
    EXPECT_TRUE(Data()->ContainsPropertyKey("b"));
}

TEST_P(SavingOnThreads, NeverUndoesAClear) {
    Data()->Save("Local", older);
    Data()->Clear("Local");
    // The result is not checked, since what counts is that nothing returns to the cleared
    // container.
    Await(older);
    RestartAfterKill();
    EXPECT_TRUE(Data()->GetProperties("Local").empty());
}

TEST_P(SavingOnThreads, IsFinishedByQuitting) {
    Data()->Save("Local", older);
    RestartProgram();
    // Nothing awaited the save, so quitting itself must have finished it and reported the result.
    EXPECT_TRUE(older.HasSucceeded());
    EXPECT_EQ(Number("b")->Value(), 1);
}

TEST_P(SavingOnThreads, IsFinishedByARestartFromAnotherSavesCallback) {
    const Outcome restart;
    // Restarts the core from inside the callback of the first save, while the save of "b" may
    // still have its result to deliver.
    Data()->SaveProperty("a",
                         [&](const std::string&, bool) { Core::Deinitialize([&] { Core::Initialize(restart); }); });
    Data()->SaveProperty("b", older);
    Halvenir::Serialization::BinarySerializer::JoinWorkers();
    EXPECT_TRUE(Await(restart));
    EXPECT_TRUE(older.HasSucceeded());
    EXPECT_EQ(Number("b")->Value(), 1);
}

TEST_P(SavingOnThreads, ReportsASerializerErrorAndRecovers) {
    // The serializer does not know this type, so boxing it in a property makes the save fail.
    struct Unregistered {};
    Halvenir::SmartProperty<engine::Boxed>::Register();
    const auto anything = Data()->GetProperty<engine::Boxed>("anything", engine::Box(Unregistered()));
    Data()->Save("Local", older);
    EXPECT_FALSE(Await(older));
    ExpectError("Unable to serialize data");

    // With a value that can be serialized, the next save must succeed in spite of the earlier
    // failure.
    anything->SetValue(engine::Box(5));
    const Outcome next;
    Data()->Save("Local", next);
    EXPECT_TRUE(Await(next));
}

}  // namespace
