/*
 * Combines callbacks: one helper drops an argument, one runs steps in order and one joins many
 * results into one. A running sequence is owned by the callbacks it hands to its steps, so it
 * lives as long as a step can still report. Nothing here locks, so reports must not overlap.
 */
#include "data/callbacks.h"

#include <memory>
#include <optional>

namespace Halvenir::Data {

namespace {

/// Steps that report at once follow each other in a loop, so that a long sequence does not grow the stack.
struct Sequence : std::enable_shared_from_this<Sequence> {
    void Run() {
        while (index < count) {
            // An old result would otherwise pass for the answer of a step that has yet to report.
            result.reset();
            isInStep = true;
            step(index++, [self = shared_from_this()](bool hasSucceeded) { self->OnReported(hasSucceeded); });
            isInStep = false;
            // The step will report later, and OnReported then calls Run again, with `index`
            // already at the next step.
            if (!result) return;
            if (!*result) return Notify(callback, false);
        }
        Notify(callback, true);
    }

    void OnReported(bool hasSucceeded) {
        if (isInStep) {
            result = hasSucceeded;
        } else if (hasSucceeded) {
            Run();
        } else {
            Notify(callback, false);
        }
    }

    std::function<void(std::size_t, ResultCallback)> step;
    ResultCallback callback;
    std::size_t count = 0;
    std::size_t index = 0;
    std::optional<bool> result;
    bool isInStep = false;
};

}  // namespace

SaveCallback WithoutError(ResultCallback callback) {
    return [callback = std::move(callback)](bool hasSucceeded, const std::string&) { Notify(callback, hasSucceeded); };
}

void RunInSequence(std::size_t count, std::function<void(std::size_t, ResultCallback)> step, ResultCallback callback) {
    const auto sequence = std::make_shared<Sequence>();
    sequence->step = std::move(step);
    sequence->callback = std::move(callback);
    sequence->count = count;
    sequence->Run();
}

ResultCallback CollectResults(std::size_t count, ResultCallback callback) {
    struct Tally {
        std::size_t missing;
        bool haveAllSucceeded = true;
    };
    if (count == 0) Notify(callback, true);
    return [tally = std::make_shared<Tally>(Tally{count}), callback = std::move(callback)](bool hasSucceeded) {
        tally->haveAllSucceeded = tally->haveAllSucceeded && hasSucceeded;
        // A failure does not end the wait: true, false, true for a count of 3 notifies once, after
        // the third, with false.
        if (--tally->missing == 0) Notify(callback, tally->haveAllSucceeded);
    };
}

}  // namespace Halvenir::Data
