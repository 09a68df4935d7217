/*
 * Boots the core with the SDK's services on edited copies of the packaged configuration, and
 * checks consent, event logging, remote values, addresses and the advertising identifier. A test
 * starts the program, lets the player tap or a scripted view answer, and then reads the consent
 * status, the event file or the log. RestartProgram begins another run on the same stored data,
 * which separates what is kept from what lives in memory. The scripted answer is static and the
 * URL opener is set globally, so both outlast the test that sets them unless they are set anew.
 */
#include <thread>

#include "core/config/config.h"
#include "engine/canvas/text/text.h"
#include "engine/input/input.h"
#include "engine/platform/url.h"
#include "engine/scene/scenes.h"
#include "engine/support/full_disk.h"
#include "sdk/plugins/stand_ins/event_file.h"
#include "sdk/services/analytics/analytics_service.h"
#include "sdk/services/consent/consent_service.h"
#include "sdk/services/identity/advertisements_service.h"
#include "sdk/services/identity/advertising_id_service.h"
#include "sdk/services/identity/application_metadata.h"
#include "sdk/services/remote/remote_config_service.h"
#include "sdk/services/support/sdk_test.h"

namespace {

using namespace Halvenir;
using namespace Halvenir::Privacy;
using namespace testing;
using enum ConsentStatus;
using Firebase::IFirebaseRemoteConfigService;
using Firebase::IFirebaseService;

/// Gives whatever the test has prepared.
struct ScriptedView : IConsentView {
    // Static, because the service makes the view itself from its type name and the test never
    // holds the instance. It keeps its value between tests, so it has to be set before each
    // request that may show the view.
    static inline ConsentViewResult answer;

    static void Describe(engine::Type<ScriptedView>& type) { type.Base<IConsentView>(); }
    ConsentType SupportedConsentTypes() const override { return ConsentType::All; }
    // Answers without waiting for a frame, so a decision can be in force as soon as the request
    // returns.
    engine::Task<ConsentViewResult> Show(std::vector<ConsentState>) override { co_return answer; }
};

class ServicesTest : public SdkTest {
protected:
    // The edits below ask for the view by this name, so it has to be known before the program
    // boots.
    ServicesTest() { engine::TypeModule("Tests").Add<ScriptedView>("ScriptedView"); }

    static IConsentService& Consent() { return *Core::GetService<IConsentService>(); }
    static std::string PrivacyUrl() {
        return Core::GetService<Metadata::IApplicationMetadataService>()->GetPrivacyPolicyUrl();
    }
    // Works only after a start with withManagement, which makes ScriptedView the management view.
    // It runs no frames: callers rely on the new status at once.
    static void Decide(ConsentType type, ConsentStatus status) {
        ScriptedView::answer = {{{type, status}}};
        Consent().OpenConsentManagementAsync();
    }

    // Repeats the opening of the node and adds a key behind it, so that the rest of the packaged
    // node stays as it is.
    const Edits::value_type withManagement{R"("consent": {)",
                                           R"("consent": {"consentManagementViewTypeName": "ScriptedView",)"};
    const Edits::value_type waitingForRemote{R"("waitForRemoteConfig": false)", R"("waitForRemoteConfig": true)"};
    const Edits::value_type loggingAll{R"("typeFilter": 6)", R"("typeFilter": 7)"};
};

// Goes through the whole first start once for each place where consent can be stored. The first
// round replaces the store's name with itself and so tests the packaged setting. The second round
// is asked again, because the other store does not hold what the first one saved.
TEST_F(ServicesTest, TheFirstStartAsksOnceAndHoldsTheGameMeanwhile) {
    std::vector<std::string> opened;
    // The comma expression notes the address and then answers that it could be opened.
    engine::SetUrlOpener([&](const std::string& url) { return opened.push_back(url), true; });
    for (const char* store : {"DataServiceConsentStatusData", "KeystashConsentStatusData"}) {
        SCOPED_TRACE(store);
        Start({{"DataServiceConsentStatusData", store}});
        std::vector<ConsentType> changed;
        Consent().ConsentStatusChanged.AddUnowned([&](ConsentType type, ConsentStatus) { changed.push_back(type); });

        Tap("TermsOfService");
        Tap("PrivacyPolicy");
        // Neither reading the two texts nor the back key counts as an answer: the popup stays, a
        // reminder appears and the status remains Unknown.
        engine::Input::PressKey(engine::Key::Escape);
        const double heldAt = engine::Time::Now();
        RunFor(1);
        // Exactly equal, not nearly: the game's clock must stand still while the popup is open,
        // though frames go on running.
        EXPECT_EQ(engine::Time::Now(), heldAt);
        EXPECT_TRUE(engine::Scenes::FindObject("Reminder"));
        EXPECT_EQ(Consent().GetConsentStatus(ConsentType::PrivacyPolicy), Unknown);

        Tap("Accept");
        EXPECT_GT(engine::Time::Now(), heldAt);
        // A single tap on Accept settles several types, and listeners hear of them in this order.
        EXPECT_THAT(changed, ElementsAre(ConsentType::AdvertisingIdentifier, ConsentType::PrivacyPolicy,
                                         ConsentType::Analytics, ConsentType::Profiling, ConsentType::Over16YearsOld));

        RestartProgram();
        RunFor(1);
        EXPECT_FALSE(CanTap("Accept"));
        EXPECT_EQ(Consent().GetConsentStatus(ConsentType::Analytics), Granted);
        // The exchange also empties the list, so that the next round counts only its own two
        // addresses.
        EXPECT_THAT(std::exchange(opened, {}), ElementsAre(EndsWith("/terms"), EndsWith("/privacy")));
    }
    // The opener holds a reference to a local of this test and must not outlive it.
    engine::SetUrlOpener({});
}

TEST_F(ServicesTest, AnAddressThatNoBrowserOpensIsShownWhereItWasAskedFor) {
    engine::SetUrlOpener([](const std::string&) { return false; });
    Start();
    // Gives an empty text both when the line does not exist and when it is hidden, so the test
    // compares what the player can see.
    const auto reminder = [] {
        const auto line = engine::Scenes::FindObject("Reminder");
        return line && line->IsActiveInHierarchy() ? line->GetInChildren<engine::Text>()->GetText() : std::string();
    };
    EXPECT_EQ(reminder(), "");
    Tap("PrivacyPolicy");
    EXPECT_EQ(reminder(), "No browser could open " + PrivacyUrl());
    engine::Input::PressKey(engine::Key::Escape);
    RunFrames(2);
    // The back key replaces the address in the same line; the two messages do not pile up.
    EXPECT_EQ(reminder(), "You need to accept the privacy policy first.");
    engine::SetUrlOpener({});
}

TEST_F(ServicesTest, ANoticeOpenedAgainAfterItWasAcceptedCanBeLeftWithoutAcceptingAgain) {
    Start();
    // The first popup can only be accepted. Close is offered later, when an earlier acceptance
    // already stands.
    EXPECT_FALSE(CanTap("Close"));
    Tap("Accept");
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back" : "close");
        // An explicit request opens the popup although the consent is granted already.
        const auto again = Consent().AskForConsentAsync(ConsentType::PrivacyPolicy);
        RunFor(1);
        ASSERT_TRUE(CanTap("Accept"));
        if (byKey) {
            engine::Input::PressKey(engine::Key::Escape);
            RunFor(1);
        } else {
            Tap("Close");
        }
        // Leaving ends the waiting request and keeps the grant. If leaving counted as a refusal,
        // Analytics would no longer be Granted here.
        EXPECT_TRUE(again.IsDone());
        EXPECT_FALSE(CanTap("Accept"));
        EXPECT_EQ(Consent().GetConsentStatus(ConsentType::Analytics), Granted);
    }
}

TEST_F(ServicesTest, OneCloseAnswersEveryRequestThatWaitsForThePopup) {
    Start();
    // The popup of the automatic first request is still open, so this request joins it instead of
    // queueing a popup of its own.
    const auto second = Consent().AskForConsentAsync(ConsentType::PrivacyPolicy);
    Tap("Accept");
    ASSERT_TRUE(second.IsDone());
    EXPECT_THAT(second.Result().consentsStates, SizeIs(4));
    // A queued second popup would offer its Accept here.
    EXPECT_FALSE(CanTap("Accept"));
}

TEST_F(ServicesTest, ARequestThatFailsAnywhereStoresNothing) {
    // The edits put the scripted view in place of the advertising one, keep the start from asking
    // by itself, and take Profiling out of the types that can be asked for.
    Start({{"Halvenir.Privacy.AdvertisingIdentifierConsentView", "ScriptedView"},
           {R"("askForConsentAutomatically": true)", R"("askForConsentAutomatically": false)"},
           {R"("consentType": 23)", R"("consentType": 3)"}});
    EXPECT_EQ(Consent().AskForConsentAsync(ConsentType::Profiling).Result().error,
              "Unable to ask for consent. Unsupported consent type.");
    ExpectError("'Profiling'. Supported consent types are 'PrivacyPolicy, Analytics, AdvertisingIdentifier'");

    ScriptedView::answer = {.error = "No."};
    // The request needs two views. The popup is accepted for Analytics while the scripted view
    // fails, so one error makes the whole request fail. Analytics stays Unknown because no partial
    // answer is stored.
    const auto request = Consent().AskForConsentAsync(ConsentType::AdvertisingIdentifier | ConsentType::Analytics);
    Tap("Accept");
    EXPECT_EQ(request.Result().error, "No.");
    EXPECT_EQ(Consent().GetConsentStatus(ConsentType::Analytics), Unknown);
}

TEST_F(ServicesTest, WithoutItsNodeTheConsentServiceStillAnswers) {
    // Renaming the node hides it from the service and leaves the JSON valid.
    Start({{R"("consent": {)", R"("unused": {)"}});
    ExpectError("'ConsentConfigNode' is not set up.");
    // Without its configuration the service takes the call but keeps nothing, and the management
    // request ends with a failure instead of hanging.
    Consent().SetConsentStatus(ConsentType::All, Granted);
    EXPECT_EQ(Consent().GetConsentStatus(ConsentType::Analytics), Unknown);
    EXPECT_FALSE(Consent().OpenConsentManagementAsync().Result().IsSuccess());
}

TEST_F(ServicesTest, NothingIsCollectedWhileAnalyticsConsentIsUndecidedOrDenied) {
    // Sends the same name down both paths, analytics and crash reports, as the one consent has to
    // govern both.
    const auto report = [](const std::string& name) {
        Core::GetService<IFirebaseService>()->LogEvent(name, {{"level", 3}});
        Core::GetService<Firebase::IFirebaseCrashlyticsService>()->LogMessage(name);
    };
    Start({withManagement});
    report("undecided");
    EXPECT_THAT(Events(), IsEmpty());
    Decide(ConsentType::Analytics, Denied);
    report("denied");
    Decide(ConsentType::Analytics, Granted);
    report("granted");

    // A withdrawal counts also when the run began with consent.
    RestartProgram();
    // Reported right after the restart and before any new decision, so the stored grant must
    // already be in force.
    report("again");
    Decide(ConsentType::Analytics, Denied);
    report("withdrawn");
    // "undecided" and "denied" must not turn up after the later grant either: events from before
    // consent are dropped, not held back.
    EXPECT_THAT(Events(), ElementsAre(R"(granted {"level":3})", R"(again {"level":3})"));
    EXPECT_THAT(Events("crash_reports"), ElementsAre(HasSubstr("granted"), HasSubstr("again")));
}

TEST_F(ServicesTest, AOneTimeEventIsLoggedOncePerInstallation) {
    Start();
    // Called before the player has consented. The early call must neither use the event up without
    // logging it nor lead to a second entry after the restart, so exactly one line may remain.
    Core::GetService<IFirebaseService>()->LogEventOnce("once");
    Tap("Accept");
    RestartProgram();
    Core::GetService<IFirebaseService>()->LogEventOnce("once");
    EXPECT_THAT(Events(), ElementsAre("once {}"));
}

TEST_F(ServicesTest, TheEventFileKeepsItsNewestLinesWithinItsSize) {
    plugins::EventFile file("test", true);
    // A quote takes two bytes once it is escaped, so each line is over 10,000 bytes long and the
    // loop writes about 3 MB in all.
    for (int index = 0; index < 300; ++index) file.Write(std::to_string(index), {{"text", std::string(5000, '"')}});
    EXPECT_LE(std::filesystem::file_size(DataFolder() / file.FileName), file.LargestSize);
    // Trimming has to take the oldest lines, never the one just written.
    EXPECT_THAT(Events("test").back(), StartsWith("299 "));
}

TEST_F(ServicesTest, TheEventFileGetsWholeLinesOrNoneOnAFullDisk) {
    plugins::EventFile file("test", true);
    file.Write("before");
    const auto size = std::filesystem::file_size(DataFolder() / file.FileName);
    {
        // Leaves room for 40 more bytes, fewer than the line with its 100 letters needs. A part of
        // it left behind would run into "after" and make the file unreadable line by line.
        const FullDisk disk(size + 40);
        file.Write("lost", {{"text", std::string(100, 'x')}});
    }
    file.Write("after");
    EXPECT_THAT(Events("test"), ElementsAre("before {}", "after {}"));
}

TEST_F(ServicesTest, AnEventFileThatCannotBeWrittenIsToldOf) {
    // A folder with the file's name makes writing fail for any user, which file permissions would
    // not.
    std::filesystem::create_directory(DataFolder() / plugins::EventFile::FileName);
    plugins::EventFile file("test", true);
    file.Write("lost");
    EXPECT_TRUE(log.Has("events.jsonl could not be written"));
}

TEST_F(ServicesTest, ARemoteDiffPatchesTheRunningConfigurationAndIsKept) {
    // The patch is itself JSON, carried as text in a remote value, hence the escaped quotes.
    WriteRemoteValues(R"({"CORE_CONFIG_DIFF": "{\"core_applicationMetadata\": {\"privacyPolicyUrl\": \"patched\"}}"})");
    Start();
    // The start does not wait for the fetch here, so the packaged address holds until the answer
    // arrives a few frames later.
    EXPECT_NE(PrivacyUrl(), "patched");
    RunFrames(3);
    EXPECT_EQ(PrivacyUrl(), "patched");

    // An empty file, a cut-off object and an array in place of an object. None of them may wipe
    // out the patch that the first run kept.
    for (const char* file : {"", "{\"a\": ", "[1]"}) {
        WriteRemoteValues(file);
        RestartProgram();
        RunFrames(3);
        EXPECT_EQ(PrivacyUrl(), "patched");
        // No remote value in this test sets this key, so it has to come from the program's own
        // defaults.
        EXPECT_EQ(IFirebaseRemoteConfigService::Find("INTERSTITIALS_START_LEVEL"), "2");
    }
}

TEST_F(ServicesTest, AWaitingCoreStartsWhateverComesOfTheFetch) {
    WriteRemoteValues(R"({"CORE_CONFIG_DIFF": "{\"a\": }}]"})");
    // With this edit the core holds its start until the fetch has ended. The test goes through an
    // unreadable patch, a failed download and a good patch, and the core has to come up each time.
    Start({waitingForRemote});
    EXPECT_TRUE(Core::IsInitialized());
    ExpectError("Unable to apply patch");

    WriteData("stand_ins.json", R"({"remoteValues": {"answer": "Failure", "delay": 0.2}})");
    RestartProgram();
    EXPECT_TRUE(Core::IsInitialized());
    // The failure arrives after 0.2 seconds, and that time must have passed before the core is up.
    EXPECT_GE(engine::Time::RealNow(), 0.2);
    ExpectError("Downloading Firebase Remote Config failed.");

    WriteData("stand_ins.json", "{}");
    WriteRemoteValues(R"({"CORE_CONFIG_DIFF": "{\"core_applicationMetadata\": {\"privacyPolicyUrl\": \"patched\"}}"})");
    RestartProgram();
    // No frames run in between, unlike in the test above: a start that waits has applied the patch
    // by the time it is done.
    EXPECT_EQ(PrivacyUrl(), "patched");
}

TEST_F(ServicesTest, AddressesFollowTheDevicesLanguageAndFallBackOnEnglish) {
    // The list goes in front of the node's own keys, so the general address stays there to fall
    // back on.
    const Edits localized{{R"("core_applicationMetadata": {)", R"("core_applicationMetadata": {"localizedUrls": [
        {"isoLanguageCode": "PT", "privacyPolicyUrl": "pt"}, {"isoLanguageCode": "en", "privacyPolicyUrl": "en"}],)"}};
    // "pt_br" matches the entry "PT" whatever the case, and its region comes out in capitals. "xx"
    // is no ISO language and 419 no country of two letters, so that row gets English and US, as
    // does the bare "C". German has no entry in the list and gets the general address, not the
    // English one; the "@euro" is left out of the region.
    for (const auto& [locale, url, region] : {std::tuple{"pt_br.UTF-8", "pt", "BR"},
                                              {"xx_419", "en", "US"},
                                              {"C", "en", "US"},
                                              {"de_DE@euro", "https://www.example.com/scrapline/privacy", "DE"}}) {
        WriteData("stand_ins.json", fmt::format(R"({{"device": {{"locale": "{}"}}}})", locale));
        Start(localized);
        EXPECT_EQ(PrivacyUrl(), url) << locale;
        EXPECT_EQ(Metadata::SystemLocaleProvider::Region(), region) << locale;
    }
}

TEST_F(ServicesTest, TheAdvertisingIdentifierFollowsTheDeviceAndStaysOutOfTheLog) {
    // The fullest log is needed, as otherwise the identifier's absence from it at the end would
    // prove little.
    Start({loggingAll});
    RunFrames(5);
    EXPECT_EQ(Consent().GetConsentStatus(ConsentType::AdvertisingIdentifier), Granted);

    // The device's setting changes while the program runs. The next query has to notice it and
    // turn the earlier grant into a denial.
    StandIns().device.limitsAdTracking = true;
    const auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>();
    const auto first = service->GetAdvertisingIdInfoAsync();
    // Asked before the first query has been answered. Both queries and the older service must be
    // done after one frame and agree on the identifier.
    const auto second = service->GetAdvertisingIdInfoAsync();
    const auto older =
        Core::GetService<Advertisements::IAdvertisementsService>()->GetAdvertisingIdentifierStatusAsync();
    RunFrames(1);
    const std::string id = StandIns().device.advertisingId;
    EXPECT_THAT((std::array{first.Result().id, second.Result().id, older.Result()->advertisingIdentifier}), Each(id));
    EXPECT_EQ(Consent().GetConsentStatus(ConsentType::AdvertisingIdentifier), Denied);
    // The log may show the last four characters behind the stars, never the whole identifier.
    EXPECT_TRUE(log.Has("AdvertisingIdInfo.Id: ***4444"));
    EXPECT_FALSE(log.Has(id));
}

// Gives the thread tests a suite name of their own, by which a test filter can pick them out.
class ConsentThreadsTest : public ServicesTest {};

TEST_F(ConsentThreadsTest, StatusesCanBeReadOnAnyThreadWhileThePlayerDecides) {
    Start();
    // Fetched here, so that the reader thread calls nothing but GetConsentStatus.
    const auto consent = Core::GetService<IConsentService>();
    std::atomic<bool> hasSeenGrant = false;
    std::atomic<bool> isDone = false;
    // Reads without a pause while the main thread stores the decision, so that reads and the write
    // overlap.
    std::thread reader([&] {
        while (!isDone) {
            if (consent->GetConsentStatus(ConsentType::Analytics) == Granted) hasSeenGrant = true;
        }
    });
    Tap("Accept");
    // A second of the virtual clock passes in a moment of the real one, which a busy machine may not give the reader.
    RunUntilOtherThreads([&] { return hasSeenGrant.load(); });
    // Has to come before the join, which would otherwise wait forever. The result is checked only
    // after the join, because an ASSERT that returned earlier would destroy a running std::thread,
    // and that ends the whole program.
    isDone = true;
    reader.join();
    EXPECT_TRUE(hasSeenGrant);
}

}  // namespace
