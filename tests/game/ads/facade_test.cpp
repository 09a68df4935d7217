#include <climits>

#include "engine/platform/key_value_store.h"
#include "game/ads/ads_manager.h"
#include "game/ads/fire_base_wrapper.h"
#include "game/ads/qnsdk_wrapper.h"
#include "game/ads/types.h"
#include "game/flow/enums.h"
#include "game/flow/types.h"
#include "sdk/publisher/qnsdk.h"
#include "sdk/publisher/support/publisher_test.h"
#include "sdk/services/remote/remote_config_service.h"

namespace {

using namespace testing;
using Managers::AdsManager;
using Managers::AdState;
using Tarvex::Quenly::QNSDK;

class FacadeTest : public PublisherTest {
protected:
    FacadeTest() { RegisterFacadeTypes(); }

    /// `standIns` holds members of the stand-ins' settings.
    AdsManager& StartFacade(std::string_view standIns = {}) {
        // The argument is the inside of a JSON object, without its outer braces. The comma is
        // added only when there is something to follow it: an empty argument gives
        // {"acceptsPrivacyPopup": true}.
        WriteData("stand_ins.json",
                  fmt::format(R"({{"acceptsPrivacyPopup": true{}{}}})", standIns.empty() ? "" : ",", standIns));
        Start();
        AdsManager::Initialize();
        FireBaseWrapper::LoadData();
        // The load finishes over the following frames, so the caller gets the manager only after
        // these have run.
        RunFrames(15);
        return *AdsManager::Instance;
    }

    /// Runs until the show has ended, and gives its state.
    AdState Finish(const engine::Task<>& show) {
        // When the limit of 10 runs out, the failure is recorded and the state is still returned.
        // That state belongs to the manager and not to the show, so it has to be read before
        // another show changes it.
        EXPECT_TRUE(RunUntil([&] { return show.IsDone(); }, 10)) << "The show never ended.";
        return AdsManager::Instance->currentState;
    }

    // A refused show is done by the time the call returns, before a single frame has run; an
    // accepted one still has its ad to play. The show is run to its end in both cases, so no ad
    // stays open for the next call, and it must end in Failed exactly when it was refused.
    bool IsInterstitialRefused() {
        const engine::Task<> show = AdsManager::Instance->Task_ShowInterstitial("ANY");
        const bool isRefused = show.IsDone();
        EXPECT_EQ(Finish(show) == AdState::Failed, isRefused);
        return isRefused;
    }
};

TEST_F(FacadeTest, EveryVideoEndsInExactlyOneOutcome) {
    // The outcome comes half a second after the close. A reward 0.3 s late therefore still makes
    // the video a Success, while one 2 s late finds it already Closed.
    for (const auto& [standIns, expected] :
         {std::pair{R"("rewarded": {"viewer": "Watches"})", AdState::Success},
          {R"("rewarded": {"viewer": "Watches", "rewardDelay": 0.3})", AdState::Success},
          {R"("rewarded": {"viewer": "Watches", "rewardDelay": 2})", AdState::Closed},
          {R"("rewarded": {"viewer": "Clicks"})", AdState::Closed},
          {R"("rewarded": {"outcome": "NoFill"})", AdState::Failed},
          {R"("rewarded": {"outcome": "FailsToShow"})", AdState::Failed},
          {R"("mediation": {"answer": "Silence"})", AdState::Failed}}) {
        SCOPED_TRACE(standIns);
        AdsManager& ads = StartFacade(standIns);
        std::vector<AdState> outcomes;
        // Opened is only a step on the way, so it is left out and the list holds nothing but
        // outcomes.
        AdsManager::VideoStateChanged.Add(&ads, [&](AdState state) {
            if (state != AdState::Opened) outcomes.push_back(state);
        });
        EXPECT_EQ(Finish(ads.Task_ShowRewardedVideo("ANY")), expected);
        // Runs on past the longest reward delay of 2 s, so that a late reward would show up as a
        // second outcome or as a changed `rewardGranted`.
        RunFor(3);
        EXPECT_EQ(ads.rewardGranted, expected == AdState::Success);
        EXPECT_THAT(outcomes, ElementsAre(expected));
    }
}

TEST_F(FacadeTest, AnOutcomeThatComesAfterTheNextShowWasAskedForStaysWithItsOwnShow) {
    AdsManager& ads = StartFacade();
    std::vector<AdState> heard;
    AdsManager::VideoStateChanged.Add(&ads, [&](AdState state) {
        if (state != AdState::Opened) heard.push_back(state);
    });

    // Closed early, and asked for again before its outcome, which comes half a second after the close.
    const engine::Task<> closed = ads.Task_ShowRewardedVideo("FIRST");
    // Half a second of play is too short to earn the reward; the tests let 3.5 s pass where the
    // video is meant to pay.
    RunFor(0.5);
    Tap("AdClose");
    RunFor(0.2);
    // Asked for 0.2 s after the close, while the first video's outcome is still about 0.3 s away.
    ads.ShowRewardedVideo("SECOND");
    // Now 0.7 s after the close, the first outcome is due. It must reach the first caller's task
    // without being told to the listeners.
    RunFor(0.5);
    EXPECT_THAT(heard, IsEmpty()) << "The listeners wait for the second video.";
    EXPECT_EQ(Finish(closed), AdState::Closed);
    EXPECT_FALSE(ads.rewardGranted);
    RunFor(3.5);
    Tap("AdClose");
    RunFor(1);
    EXPECT_THAT(heard, ElementsAre(AdState::Success));
    EXPECT_TRUE(ads.rewardGranted);

    // Watched, and followed by one closed early: the first pays its own caller, and only that one.
    heard.clear();
    const engine::Task<> watched = ads.Task_ShowRewardedVideo("THIRD");
    RunFor(3.5);
    Tap("AdClose");
    RunFor(0.2);
    // The same overlap the other way round: the third video has earned its reward, but its outcome
    // is not out yet when the fourth is asked for.
    const engine::Task<> skipped = ads.Task_ShowRewardedVideo("FOURTH");
    EXPECT_EQ(Finish(watched), AdState::Success);
    EXPECT_TRUE(ads.rewardGranted);
    RunFor(1.5);
    EXPECT_FALSE(skipped.IsDone()) << "Its own video is still playing.";
    Tap("AdClose");
    EXPECT_EQ(Finish(skipped), AdState::Closed);
    // The flag follows the show that ended last, so the fourth takes back what the third had set.
    EXPECT_FALSE(ads.rewardGranted);
    // The third's Success went to its own task only, since the fourth had been asked for by then.
    EXPECT_THAT(heard, ElementsAre(AdState::Closed));
    EXPECT_THAT(Events(), IsSupersetOf({R"(Video_rewarded_completed {"placement":"SECOND"})",
                                        R"(Video_rewarded_completed {"placement":"THIRD"})"}));
    EXPECT_THAT(Events(), Not(Contains(R"(Video_rewarded_completed {"placement":"FOURTH"})")));
}

TEST_F(FacadeTest, ARewardWithinTheGraceAfterTheClosePaysItsVideoWhileTheNextWaits) {
    // The order after the close is: next video asked for at 0.1 s, reward at 0.3 s, outcome at 0.5
    // s. The reward arrives while the next show is already waiting and must not be booked on that
    // one.
    AdsManager& ads = StartFacade(R"("rewarded": {"rewardDelay": 0.3})");
    const engine::Task<> watched = ads.Task_ShowRewardedVideo("LATE_REWARD");
    RunFor(3.5);
    Tap("AdClose");
    RunFor(0.1);
    const engine::Task<> next = ads.Task_ShowRewardedVideo("NEXT");
    EXPECT_EQ(Finish(watched), AdState::Success);
    EXPECT_TRUE(ads.rewardGranted);
    RunFor(0.5);
    Tap("AdClose");
    EXPECT_EQ(Finish(next), AdState::Closed);
    EXPECT_FALSE(ads.rewardGranted);
}

TEST_F(FacadeTest, ShowsFailBeforeAdsHaveStartedAndWhenTheyAreOff) {
    // With a minimum time of 0 the pacing refuses nothing, so a failed interstitial below can only
    // come from ads that are not started or are switched off.
    WriteRemoteValues(R"({"INTERSTITIALS_MIN_TIME": "0"})");
    Start();
    AdsManager::Initialize();
    // The privacy popup has not been accepted yet, so the ads have not started and both kinds of
    // show fail.
    EXPECT_EQ(Finish(AdsManager::Instance->Task_ShowRewardedVideo("ANY")), AdState::Failed);
    EXPECT_EQ(Finish(AdsManager::Instance->Task_ShowInterstitial("ANY")), AdState::Failed);
    EXPECT_FALSE(AdsManager::IsInitialized());

    Tap("Accept");
    // Switching ads off outlasts the new start and stops interstitials only; a rewarded video,
    // which the player asks for, still plays and pays.
    QNSDK::DisableAds(true);
    AdsManager& ads = StartFacade(R"("rewarded": {"viewer": "Watches"})");
    EXPECT_EQ(Finish(ads.Task_ShowInterstitial("ANY")), AdState::Failed);
    EXPECT_EQ(Finish(ads.Task_ShowRewardedVideo("ANY")), AdState::Success);
}

TEST_F(FacadeTest, NoTimeOutCutsAPlayingAdAndItsEventsAreSent) {
    AdsManager& ads = StartFacade();
    const engine::Task<> show = ads.Task_ShowRewardedVideo("RV_DOUBLE_REWARDS", "DOUBLE_REWARDS");
    // Far longer than a video needs to earn its reward. Only the tap below may end the show.
    RunFor(120);
    EXPECT_FALSE(show.IsDone());
    Tap("AdClose");
    EXPECT_EQ(Finish(show), AdState::Success);
    EXPECT_THAT(Events(),
                IsSupersetOf({R"(Video_rewarded_triggered {"placement":"RV_DOUBLE_REWARDS"})",
                              R"(Video_rewarded_served {"placement":"RV_DOUBLE_REWARDS"})",
                              R"(Video_rewarded_completed {"placement":"RV_DOUBLE_REWARDS"})", "DOUBLE_REWARDS {}"}));
}

TEST_F(FacadeTest, InterstitialsArePacedFromTheFirstLoadAndFromEachClick) {
    // The interval is 20.5 s: an interstitial at about 19 s is refused, and one at about 21 s is
    // shown.
    WriteRemoteValues(R"({"INTERSTITIALS_MIN_TIME": "20.5"})");
    AdsManager& ads = StartFacade(R"("interstitial": {"viewer": "Skips"})");
    RunFor(19);
    EXPECT_TRUE(IsInterstitialRefused());
    RunFor(2);
    EXPECT_FALSE(IsInterstitialRefused());
    EXPECT_FALSE(ads.rewardGranted);

    // One refusal uses up the count of 1. That the next show then passes also proves that the
    // skipped ad did not start the interval anew; the clicked one does, as the last refusal shows.
    ads.skipInterstitial = 1;
    EXPECT_TRUE(IsInterstitialRefused());
    StandIns().interstitial.viewer = plugins::Viewer::Clicks;
    EXPECT_FALSE(IsInterstitialRefused());
    EXPECT_TRUE(ads.rewardGranted);
    EXPECT_TRUE(IsInterstitialRefused());
    EXPECT_THAT(engine::KeyValueStore::GetString("LAST_INTERSTITIAL_DATETIME"), MatchesRegex("[0-9-]{10}T[0-9:]{8}"));
}

TEST_F(FacadeTest, EachRemoteLoadCountsASessionUpToTheLargestCount) {
    StartFacade();
    EXPECT_EQ(engine::KeyValueStore::GetInt("UserSessions"), 1);
    // One more would overflow a signed int, which is undefined behaviour, so the count has to stay
    // where it is.
    engine::KeyValueStore::SetInt("UserSessions", INT_MAX);
    Core::GetService<Halvenir::Firebase::IFirebaseRemoteConfigService>()->FetchRemoteConfig();
    RunFrames(15);
    EXPECT_EQ(engine::KeyValueStore::GetInt("UserSessions"), INT_MAX);
}

TEST_F(FacadeTest, TypedRemoteValuesFallBackOnTheirDefaults) {
    WriteRemoteValues(R"({"THREE": "3", "WORD": "abc"})");
    StartFacade();
    // The type of the default decides what the text is read as: 2 asks for an int, 0.5f for a
    // float. A text that is no number and a missing key both give the default, and each logs its
    // own error.
    EXPECT_EQ(AdsManager::TryGetFirebaseValue("THREE", 2), 3);
    EXPECT_EQ(AdsManager::TryGetFirebaseValue("WORD", 2), 2);
    ExpectError(R"(The remote value WORD is "abc", which is no number)");
    EXPECT_EQ(AdsManager::TryGetFirebaseValue("ABSENT", 0.5f), 0.5f);
    ExpectError("Key(ABSENT) is Null or Empty! Return default: 0.5");
}

TEST_F(FacadeTest, OnlyAUsableRemoteTimeScaleReplacesTheSavedOne) {
    StartFacade();
    EXPECT_EQ(FireBaseWrapper::GetTimeScale(), 1.5f);
    EXPECT_TRUE(FireBaseWrapper::CheckIf_EnableRedBlocks());

    WriteRemoteValues(R"({"TIME_SCALE": "1.2", "ENABLE_REDBLOCKS": "true"})");
    StartFacade();
    EXPECT_EQ(FireBaseWrapper::GetTimeScale(), 1.2f);
    EXPECT_TRUE(FireBaseWrapper::InitedTimeScale);
    EXPECT_FALSE(FireBaseWrapper::CheckIf_EnableRedBlocks());

    // A plain strtof would let several of these through: it reads "1,5" as 1 and "0x2" as 2, and
    // it accepts nan and inf. In each case the 1.2 saved by the earlier start stays in force.
    for (const char* text : {"", "fast", "1,5", "-1", "0", "nan", "inf", "1e99", "0x2"}) {
        WriteRemoteValues(fmt::format(R"({{"TIME_SCALE": "{}"}})", text));
        StartFacade();
        EXPECT_EQ(FireBaseWrapper::GetTimeScale(), 1.2f) << text;
        EXPECT_FALSE(FireBaseWrapper::InitedTimeScale);
        ExpectError("The remote value TIME_SCALE is ");
    }
    EXPECT_FALSE(FireBaseWrapper::CheckIf_EnableRedBlocks());
}

// A time scale that the game is not made for is named by its key, and neither used nor stored.
TEST_F(FacadeTest, ARemoteTimeScaleOutOfItsRangeIsNamedAndNotUsed) {
    // The saved scale stays 1.5 until a value in the range comes.
    const std::pair<const char*, float> cases[] = {
        {"0.001", 1.5f}, {"0.49", 1.5f}, {"3.01", 1.5f}, {"100", 1.5f}, {"0.5", 0.5f}, {"3", 3.0f},
    };
    for (const auto& [text, scale] : cases) {
        WriteRemoteValues(fmt::format(R"({{"TIME_SCALE": "{}"}})", text));
        StartFacade();
        EXPECT_EQ(FireBaseWrapper::GetTimeScale(), scale) << text;
        // No accepted row is 1.5, so a scale other than 1.5 marks the rows whose value is used.
        // Both ends of the range, 0.5 and 3, belong to it.
        EXPECT_EQ(FireBaseWrapper::InitedTimeScale, scale != 1.5f) << text;
        if (scale == 1.5f)
            ExpectError(fmt::format("The remote value TIME_SCALE is {}, which is not from 0.5 to 3", text));
    }

    // One that an earlier build stored goes too, once the value is withdrawn.
    WriteRemoteValues("{}");
    StartFacade();
    // Put into the saved value after the start, so the range has to be checked when the scale is
    // read and not only when a remote value arrives. The read gives the default of 1.5.
    FireBaseWrapper::last_timeScale->SetValue(100);
    EXPECT_EQ(FireBaseWrapper::GetTimeScale(), 1.5f);
    ExpectError("The remote value TIME_SCALE is 100");
}

TEST_F(FacadeTest, EachEndOfALevelSendsTheEventsThatTheReportsKnow) {
    RegisterFlowTypes();
    StartFacade();
    ASSERT_TRUE(RunUntil(&AdsManager::IsInitialized, 10));
    // Outside the main list of levels the index is -1.
    const auto end = [](std::string_view result) {
        return fmt::format(R"(level_end {{"level_id":-1,"attempt":0,"result":"{}"}})", result);
    };
    // Each row lists the events in the order they are sent. The reason None still sends its
    // level_end, while the value cast from 10 sends nothing at all.
    for (const auto& [reason, expected] : std::vector<std::pair<EndReason, std::vector<std::string>>>{
             {EndReason::None, {end("None")}},
             {EndReason::PlayerDestroyedByObstacle,
              {"KILLED_BY_OBSTACLE {}", "level_-1_fail {}", end("PlayerDestroyedByObstacle")}},
             {EndReason::FinishLap, {"FINISH_LAP {}", end("FinishLap")}},
             {EndReason::Win, {"WIN {}", "level_-1_end {}", end("Win")}},
             {EndReason::PlayerDead, {"level_-1_fail {}", end("PlayerDead")}},
             {EndReason::BotFirstOnMeta, {"NO_FUEL {}", "level_-1_pitStop {}", end("BotFirstOnMeta")}},
             {static_cast<EndReason>(10), {}}}) {
        // The log keeps growing over the rows, so only what was added after this point is
        // compared.
        const std::size_t before = Events().size();
        QNSDKWrapper::SendEndEvent(reason);
        const std::vector<std::string> sent = Events();
        EXPECT_THAT(std::vector(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
                    ElementsAreArray(expected))
            << static_cast<int>(reason);
    }
}

}  // namespace
