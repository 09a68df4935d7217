#include <thread>

#include "core/host/frame_hook_host.h"
#include "core/host/platform.h"
#include "core/host/scene_waits.h"
#include "core/host/thread_utility.h"
#include "core/host/worker.h"
#include "core/support/core_test.h"

namespace {

using namespace Halvenir;
using testing::ElementsAre;
using testing::IsEmpty;
using Utility::ThreadUtility;

class HostTest : public CoreTest {
protected:
    void SetUp() override { Boot(); }

    std::function<void()> Note(const char* text) {
        return [this, text] { journal.emplace_back(text); };
    }

    std::vector<std::string> journal;
};

using HostThreadsTest = HostTest;

engine::Routine WaitFrames(int count) {
    while (count-- > 0) co_await engine::NextFrame();
}

TEST_F(HostTest, ARoutineCallsBackOnlyWhenItEndsByItself) {
    const auto host = Core::FrameHookHost();
    host->StartRoutine(WaitFrames(0), Note("instant"));
    host->StartRoutine(WaitFrames(3), Note("finished"));
    host->StopRoutine(host->StartRoutine(WaitFrames(2), Note("stopped")));
    host->StartRoutine(WaitFrames(9), Note("too late"));
    EXPECT_THAT(journal, IsEmpty());
    RunFrames(5);
    Core::Deinitialize();
    EXPECT_FALSE(host->StartRoutine(WaitFrames(1), Note("no host")).IsRunning());
    RunFrames(9);
    EXPECT_THAT(journal, ElementsAre("instant", "finished"));
}

TEST_F(HostTest, DelayedCallsKeepTheirOwnClocks) {
    const auto host = Core::FrameHookHost();
    engine::Time::SetScale(0.25f);
    host->InvokeAfter(Note("game"), 0.5f);
    const auto real = host->InvokeAfterRealtime(Note("real"), 1);
    host->CancelInvokeAfter(host->InvokeAfter(Note("cancelled"), 0));
    RunFor(3);
    EXPECT_THAT(journal, ElementsAre("real", "game"));
    EXPECT_FALSE(log.Has("Impossible to cancel"));
    host->CancelInvokeAfter(real);
    EXPECT_TRUE(log.Has("Impossible to cancel"));
}

TEST_F(HostTest, PauseAndQuitReachPlainObjects) {
    Core::FrameHookHost()->ApplicationPause.AddUnowned(Note("pause"));
    Core::FrameHookHost()->ApplicationQuit.AddUnowned(Note("quit"));
    Stop();
    EXPECT_THAT(journal, ElementsAre("pause", "quit"));
}

TEST_F(HostThreadsTest, QueuedCallbacksRunAfterUpdateAndSurviveOneThatThrows) {
    Core::FrameHookHost()->Update.AddUnowned(Note("update"));
    std::thread([&] {
        ThreadUtility::ExecuteOnMainThread(Note("first"));
        ThreadUtility::ExecuteOnMainThread([] { throw std::runtime_error("bad callback"); });
        ThreadUtility::ExecuteOnMainThread(Note("last"));
    }).join();
    ThreadUtility::ExecuteOnMainThread(Note("at once"));
    RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("at once", "update", "first", "last"));
    ExpectError("bad callback");
}

TEST_F(HostThreadsTest, AThreadThatFailsStillCallsBack) {
    ThreadUtility::RunMethodInThread(
        "Breaker", [] { throw std::runtime_error("snapped"); },
        [&] { ThreadUtility::ExecuteOnMainThread(Note("done")); });
    EXPECT_TRUE(RunUntilOtherThreads([&] { return !journal.empty(); }));
    ExpectError("Exception while executing thread:\nsnapped");
}

TEST_F(HostThreadsTest, AnAsynchronousMethodIsAwaitedAndMayBeCancelled) {
    const auto callback = [&] { ThreadUtility::ExecuteOnMainThread(Note("done")); };
    ThreadUtility::RunMethodInThreadAsync(
        "Quitter", [] { return std::promise<void>().get_future(); }, callback);
    ThreadUtility::RunMethodInThreadAsync(
        "Breaker", [] { return std::async([] { throw std::runtime_error("snapped later"); }); }, callback);
    EXPECT_TRUE(RunUntilOtherThreads([&] { return journal.size() == 2; }));
    EXPECT_THAT(log.TakeErrors(), ElementsAre(testing::HasSubstr("snapped later")));
}

engine::Task<> LoadAndUnload(std::vector<float>* progress, bool* wasLoaded) {
    WaitForSceneLoad load("Extra", engine::LoadMode::Additive);
    load.ProgressChangedTo.AddUnowned([progress](float share) { progress->push_back(share); });
    co_await load;
    *wasLoaded = static_cast<bool>(engine::Scenes::Find("Extra"));
    co_await WaitForSceneUnload("Extra");
    co_await WaitForSceneLoad("Nowhere", engine::LoadMode::Additive);
}

TEST_F(HostTest, SceneWaitsReportEachProgressOnceAndSkipAMissingScene) {
    WriteContent("scenes/Extra.json", R"({"objects": [{"name": "Thing"}]})");
    std::vector<float> progress;
    bool wasLoaded = false;
    const auto task = LoadAndUnload(&progress, &wasLoaded);
    ASSERT_TRUE(RunUntil([&] { return task.IsDone(); }));
    EXPECT_TRUE(wasLoaded);
    EXPECT_FALSE(engine::Scenes::Find("Extra"));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::ranges::adjacent_find(progress), progress.end());
    ExpectError("AsyncOperation that is assigned in the constructor is null");
}

TEST_F(HostTest, ThePlatformComesFromItsFile) {
    EXPECT_EQ(Platform::CurrentPlatformName(), "Linux");
    for (const auto& [text, platform] : {std::pair{"3\n", 3}, {"12", 12}, {"3x", 0}, {"", 0}}) {
        WriteContent(std::string(Platform::PlatformFileResourcePath), text);
        EXPECT_EQ(Platform::ReadPlatformFile(), platform) << text;
    }
}

/// A capital letter shows a window and its small letter hides it; "?" is invalid and "#" throws.
struct Command : Worker::Task {
    Command(char letter, std::string& executed) : letter(letter), executed(executed) {}

    static char LetterOf(const Task& task) { return static_cast<const Command&>(task).letter; }

    void Execute() override {
        Task::Execute();
        if (letter == '#') throw std::runtime_error("bad command");
        executed += letter;
    }
    bool IsValidTask() const override { return letter != '?'; }
    bool WouldCancel(const Task& task) const override { return letter - LetterOf(task) == 'a' - 'A'; }
    bool IsTheSameAs(const Task& task) const override { return letter == LetterOf(task); }
    using Task::Success;

    char letter;
    std::string& executed;
};

class WorkerTest : public HostTest {
protected:
    bool Register(char letter) { return worker->RegisterTask(std::make_shared<Command>(letter, executed)); }

    void FinishAll() {
        while (const auto task = worker->CurrentTask()) {
            task->Success();
            RunFrames(1);
        }
    }

    std::string executed;
    std::unique_ptr<Worker::Worker<Command>> worker = std::make_unique<Worker::Worker<Command>>();
};

TEST_F(WorkerTest, TheQueueIsSimplifiedAndNeverSticks) {
    const std::pair<std::string, std::string> cases[] = {{"ABC", "ABC"},  {"Aa", ""},  {"ABbaC", "C"}, {"aA", "aA"},
                                                         {"ABAC", "BAC"}, {"?A", "A"}, {"#A", "A"}};
    for (const auto& [queued, expected] : cases) {
        executed.clear();
        worker->Lock();
        for (const char letter : queued) Register(letter);
        worker->Unlock();
        FinishAll();
        EXPECT_EQ(executed, expected) << queued;
    }
    ExpectError("bad command");
}

TEST_F(WorkerTest, ARepeatOfTheRunningTaskCountsOnlyBehindAnother) {
    Register('A');
    EXPECT_EQ(executed, "A");
    EXPECT_FALSE(Register('A'));
    Register('B');
    EXPECT_TRUE(Register('A'));

    worker->Lock();
    FinishAll();
    EXPECT_EQ(executed, "A");
    worker->Unlock();
    RunFrames(1);
    FinishAll();
    EXPECT_EQ(executed, "ABA");
    EXPECT_THROW(worker->Unlock(), std::logic_error);
}

TEST_F(WorkerTest, ItOutlivesItsHostAndItsHostOutlivesIt) {
    Register('A');
    Core::Deinitialize([] { Core::Initialize(); });
    Register('B');
    EXPECT_EQ(executed, "AB");
    worker.reset();
    RunFrames(2);
}

TEST(SemaphoreTest, OnlyLeavingAndReachingZeroAreNews) {
    Semaphore semaphore;
    std::string news;
    semaphore.Locked.AddUnowned([&] { news += "locked "; });
    semaphore.Unlocked.AddUnowned([&] { news += "unlocked"; });
    semaphore.Raise();
    semaphore.Raise();
    semaphore.Release();
    EXPECT_EQ(news, "locked ");
    semaphore.Release();
    EXPECT_EQ(news, "locked unlocked");
}

}  // namespace
