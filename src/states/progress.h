#pragma once

#include <memory>

#include "engine/runtime/event.h"

namespace Halvenir::States {

/// A progress from 0 to 1, of which one nested progress at a time can cover a share.
class CumulativeProgress : public engine::Tracked {
public:
    engine::Event<> Changed;
    engine::Event<float> ChangedTo;
    engine::Event<> Completed;

    /// Its own progress plus the share of the subprogress.
    float Progress() const;
    /// Refused while there is a subprogress.
    void SetProgress(float value);
    void Advance(float share) { SetProgress(progress + share); }

    /// Finishes the one before it.
    std::shared_ptr<CumulativeProgress> StartSubprogress(float magnitude);
    /// Counts the whole share, however far the subprogress has come.
    void FinishSubprogress();
    /// Null when there is no subprogress.
    CumulativeProgress* DeepestSubprogress() const;
    engine::Ref<CumulativeProgress> Parent() const { return parentProgress; }

private:
    void Recompute();

    float progress = 0;
    float cumulativeProgress = 0;
    engine::Ref<CumulativeProgress> parentProgress;
    std::shared_ptr<CumulativeProgress> subprogress;
    float subprogressMagnitude = 0;
};

/// Adds up nested operations that know nothing of each other. A caller announces the share of the next one.
class OperationsProgressTracker : public engine::Tracked {
public:
    engine::Event<float> RootChangedTo;
    engine::Event<> RootCompleted;

    float Progress() const { return rootProgress ? rootProgress->Progress() : 0; }

    void SetNextSuboperationMagnitude(float magnitude);
    float TakeNextSuboperationMagnitude();

    /// The new operation is the root when none runs, and else a part of the innermost one.
    std::shared_ptr<CumulativeProgress> RegisterOperation();
    void UnregisterOperation(CumulativeProgress& operation);

private:
    std::shared_ptr<CumulativeProgress> rootProgress;
    float nextSuboperationMagnitude = 0;
};

}  // namespace Halvenir::States
