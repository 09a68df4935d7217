/*
 * Drives the data service through the events and failures of its storage providers: conflicts
 * between two versions of a container, data changed from outside, and providers that are
 * unavailable or missing. For conflicts, the fixture puts a score of 9 under "Remote" and then a
 * score of 1 under "Local", so both versions lie in the same store. Tests then raise a provider's
 * events by hand, WillCheckDataConflict before DataUpdateConflict before DataConflictChecked, and
 * read the outcome from the service, the recorded choices and the log.
 */
#include "data/conflicts/data_conflict.h"
#include "data/containers/data_container_controller.h"
#include "data/containers/data_container_utility.h"
#include "data/providers/keystash_data_provider.h"
#include "data/support/data_test.h"
#include "engine/platform/key_value_store.h"

using namespace Halvenir::Data;
using testing::ElementsAre;

namespace {

/// Stands for a device on which the configured storage is missing.
struct AbsentProvider : KeystashDataProvider {
    static void Describe(engine::Type<AbsentProvider>& type) { type.Base<KeystashDataProvider>(); }
    bool IsAvailable() const override { return false; }
};

/// Raises a provider's events by hand, as storage that is shared between devices would.
class Providers : public DataTest {
protected:
    /// The container "Remote" holds the other version of each container's data.
    void BootWithTwoVersions() {
        const std::string members = R"("initializeConflictingContainers": true)";
        BootData(Container("Remote"), R"("defaultDataContainerKey": "Remote")");
        Number("score", "Remote")->SetValue(9);
        // This boot no longer configures "Remote", but its 9 stays in the store, where a provider
        // that is given that identifier can still read it.
        BootData(Container("Local", BinaryLayout, members) + "," + Container("Other", BinaryLayout, members));
        Number("score")->SetValue(1);
        Data()->SaveImmediately("Local");
    }

    static std::shared_ptr<IDataProvider> RemoteProvider() {
        const auto provider = std::make_shared<KeystashDataProvider>();
        provider->SetDataIdentifier("Remote");
        return provider;
    }

    // Plays a provider's part in one conflict. Running one of the three actions records it as "key
    // choice" and at once raises the provider's finishing event, with true for "alternative" alone
    // and an error text for "failed" alone.
    void ReportConflict(const std::string& key) {
        const auto provider = Data()->GetDataProvider(key);
        const auto action = [this, provider, key](std::string choice, std::string error) {
            // Copies the provider, key and texts, because the choice may be made after
            // ReportConflict has returned.
            return [=, this] {
                choices.push_back(key + " " + choice);
                provider->DataConflictResolutionFinished.Raise(choice == "alternative", error);
            };
        };
        // The provider itself comes first in the pair and the remote one second; the tests see
        // them as the current and the alternative side.
        provider->DataUpdateConflict.Raise(
            {{"", {provider, RemoteProvider()}}},
            {action("current", ""), action("alternative", ""), action("failed", "No choice")});
        provider->DataConflictChecked.Raise();
    }

    std::vector<std::string> choices;
};

TEST_F(Providers, HaveTheirConflictsReportedAsOne) {
    BootWithTwoVersions();
    std::shared_ptr<DataConflict> conflict;
    std::shared_ptr<DataConflictResolutionStatus> status;
    Data()->DataConflict.AddUnowned([&](const auto& reported) { conflict = reported; });
    Data()->DataConflictResolutionFinished.AddUnowned([&](const auto& reported) { status = reported; });
    // Both checks are announced before either conflict is reported, so the service waits for both:
    // the conflict is still null after "Local" and set after "Other".
    Data()->GetDataProvider("Local")->WillCheckDataConflict.Raise();
    Data()->GetDataProvider("Other")->WillCheckDataConflict.Raise();
    ReportConflict("Local");
    EXPECT_EQ(conflict, nullptr);
    ReportConflict("Other");
    ASSERT_NE(conflict, nullptr);

    const auto alternative = conflict->GetAlternativeReadOnlyDataContainer("Local");
    EXPECT_TRUE(alternative->IsInitialized());
    EXPECT_EQ(alternative->GetPropertyValue<int>("score"), 9);
    EXPECT_EQ(conflict->GetCurrentReadOnlyDataContainer("Local", "DefaultProfile")->GetPropertyValue<int>("score"), 1);

    (*conflict->DataContainersConflicts().Find("Other"))->ConflictResolutionFailed();
    // "Other" is settled as failed, but "Local" still awaits its choice.
    EXPECT_TRUE(Data()->IsResolvingConflict());
    conflict->UseAlternativeData();
    // The joint choice goes to what is still open, so "Other" keeps its failure and is not asked
    // again.
    EXPECT_THAT(choices, ElementsAre("Other failed", "Local alternative"));
    ASSERT_NE(status, nullptr);
    // One failure makes the whole status unsuccessful, though the success of "Local" is kept and a
    // restart is still required.
    EXPECT_FALSE(Data()->IsResolvingConflict() || status->IsSuccessful());
    EXPECT_TRUE(status->IsCoreRestartRequired() && status->IsDataContainerConflictResolutionSuccessful("Local"));
    EXPECT_EQ(status->GetDataContainerConflictResolutionError("Other"), "No choice");
}

TEST_F(Providers, HaveAConflictResolvedByALegacyHandlerOnTheSpot) {
    BootWithTwoVersions();
    Data()->DataConflictLegacy.AddUnowned(
        [](const auto&, const auto& current, const auto& other, const auto& useCurrent, const auto& useOther) {
            const auto score = [](const auto& side) { return side->template GetPropertyValue<int>("score"); };
            // The handler chooses within the call: 1 > 9 is false, so it takes the other side.
            score(current) > score(other) ? useCurrent() : useOther();
        });
    Data()->GetDataProvider("Local")->WillCheckDataConflict.Raise();
    ReportConflict("Local");
    EXPECT_THAT(choices, ElementsAre("Local alternative"));
    EXPECT_FALSE(Data()->IsResolvingConflict());
    ExpectError("DataConflict event is not subscribed to");
}

TEST_F(Providers, CanReportDataThatChangedOutside) {
    using engine::KeyValueStore;
    BootWithTwoVersions();
    const auto score = Number("score");
    EXPECT_EQ(
        DataContainerUtility::CreateAndSetupDataContainer("Local", RemoteProvider())->GetPropertyValue<int>("score"),
        9);
    // Replaces the stored form of "Local" behind the service's back. The digest is copied with the
    // chunk, since a text that does not match its digest counts as damage.
    for (const char* key : {"0", "digest"}) {
        KeyValueStore::SetString(std::string("chunk_Local_") + key,
                                 KeyValueStore::GetString(std::string("chunk_Remote_") + key));
    }
    Data()->GetDataProvider("Local")->DataUpdated.Raise();
    // The property was fetched before the update, so the object already in use must take the new
    // value.
    EXPECT_EQ(score->Value(), 9);

    KeyValueStore::SetString("chunk_Local_0", "garbage");
    Data()->GetDataProvider("Local")->DataUpdated.Raise();
    EXPECT_FALSE(Data()->IsDataFormatCorrect("Local"));
    Stop();
    ExpectError("on data update");
}

TEST_F(Providers, ThatAreUnavailableGiveWayToTheDefault) {
    engine::TypeModule("Tests").Add<AbsentProvider>("AbsentProvider");
    BootData(Container("Local", R"({"providerTypeName": "AbsentProvider",
                                    "formatterTypeName": "Halvenir.Data.DictionaryContainerFormatter"})"));
    EXPECT_FALSE(Data()->IsContainerAvailable("Local"));
    Number("score")->SetValue(4);
    // The 4 outlives a restart although AbsentProvider cannot be used, so another provider must
    // have stored it.
    RestartProgram();
    EXPECT_EQ(Number("score")->Value(), 4);
    ExpectError("Data provider 'AbsentProvider' is unavailable");
}

TEST_F(Providers, ThatAreMissingFailTheirContainerAlone) {
    BootData(Container("Local") + "," + Container("Broken", ""));
    ExpectError("Invalid formatter type");
    EXPECT_TRUE(Data()->IsContainerInitialized("Local"));
    EXPECT_FALSE(Data()->IsContainerInitialized("Broken"));
    const Outcome save;
    Data()->SaveAllImmediately(save);
    // The uninitialized "Broken" is enough to make the request for all containers fail.
    EXPECT_TRUE(save.HasFailed());
}

}  // namespace
