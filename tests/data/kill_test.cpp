/*
 * Checks that killing the program at a random moment loses no save that was reported as done and
 * never leaves a mixture of two saves. The parent forks a child that saves one generation after
 * another and notes each finished one in shared memory. It then kills the child, starts the
 * program again on the same data and compares what it loads with the last noted generation.
 */
#include <atomic>
#include <csignal>
#include <random>
#include <thread>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/support/data_test.h"

namespace {

constexpr int KillsPerLayout = 150;
constexpr int CopyCount = 20;

/// A child process saves ever later generations of some values, and is killed at a random moment.
class KillSlow : public DataTest, public testing::WithParamInterface<bool> {
protected:
    ~KillSlow() override { munmap(acknowledged, sizeof *acknowledged); }

    /// Swings between one chunk and three.
    static std::string Ballast(int generation) {
        return std::string(generation % 3 * 200'000, static_cast<char>('a' + generation % 26));
    }

    [[noreturn]] void SaveForEver() {
        RestartProgram();
        // Goes on from the stored generation, so the numbers keep rising from one child to the
        // next.
        for (int generation = Number("copy0")->Value() + 1;; ++generation) {
            for (int copy = 0; copy < CopyCount; ++copy) Number(fmt::format("copy{}", copy))->SetValue(generation);
            Data()->SetPropertyValue<std::string>("ballast", Ballast(generation));
            const Outcome save;
            // Alternates between the two ways of saving, so that kills strike both.
            generation % 2 == 0 ? Data()->SaveImmediately("Local", save) : Data()->Save("Local", save);
            // Noted below only after success. _exit leaves without running the exit handlers
            // copied from the parent.
            if (!Await(save)) _exit(1);
            *acknowledged = generation;
        }
    }

    /// Shared with the child.
    std::atomic<int>* acknowledged =
        new (mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))
            std::atomic<int>(-1);
};

INSTANTIATE_TEST_SUITE_P(, KillSlow, testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "PerKey"; });

TEST_P(KillSlow, LeavesTheAcknowledgedStateOrALaterOne) {
    using namespace std::chrono;
    // With manual saving, nothing is stored between two SetValue calls, when the copies differ.
    BootData(Container("Local", GetParam() ? BinaryLayout : PerKeyLayout, R"("savingMode": "ManualOnly")"));
    std::mt19937 random(1);
    for (int round = 0; round < KillsPerLayout; ++round) {
        // fork copies just the calling thread, so the program is stopped first and each side
        // starts its own.
        Stop();
        const int before = *acknowledged;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForEver();

        // One kill in five may strike during the start; the others wait until the loop is turning.
        const auto deadline = steady_clock::now() + 30s;
        while (round % 5 != 4 && *acknowledged == before && steady_clock::now() < deadline) {
            std::this_thread::sleep_for(200us);
        }
        std::this_thread::sleep_for(microseconds(random() % 30'000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that had already exited still reports its own status here, so this notices it.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "The child ended by itself.";

        RestartProgram();
        ASSERT_TRUE(Data()->IsContainerInitialized("Local"));
        const int generation = Number("copy0")->Value();
        // May be later than the noted one, as the kill can fall between a save and its note.
        ASSERT_GE(generation, *acknowledged);
        for (int copy = 1; copy < CopyCount; ++copy)
            ASSERT_EQ(Number(fmt::format("copy{}", copy))->Value(), generation);
        ASSERT_TRUE(Data()->GetProperty<std::string>("ballast")->Value() == Ballast(generation));
    }
    // 120 of the 150 rounds wait for a new note, each raising it by at least one from -1, so 119
    // is normally reached.
    EXPECT_GT(*acknowledged, KillsPerLayout / 2);
}

}  // namespace
