#include "states/progress.h"

#include <utility>

#include "core/log.h"
#include "engine/math/scalar.h"

namespace Halvenir::States {

float CumulativeProgress::Progress() const {
    return subprogress ? progress + subprogress->Progress() * subprogressMagnitude : progress;
}

void CumulativeProgress::SetProgress(float value) {
    if (subprogress) {
        Log::Warning("Cannot increase progress while subprogress is active.");
        return;
    }
    if (value < 0 || value > 1) {
        Log::WarningFormat("Progress cannot be less than 0.0 or more than 1.0. Passed progress: {0}", value);
        value = engine::Clamp01(value);
    }
    if (engine::Approximately(value, progress)) return;
    progress = value;
    Recompute();
    if (progress >= 1) Completed.Raise();
}

std::shared_ptr<CumulativeProgress> CumulativeProgress::StartSubprogress(float magnitude) {
    FinishSubprogress();
    if (magnitude < 0 || magnitude > 1) {
        Log::WarningFormat(
            "Subprogress magnitude inside cumulative progress requires value between 0.0 and 1.0. Passed value: {0}",
            magnitude);
    }
    subprogressMagnitude = engine::Clamp01(magnitude);
    subprogress = std::make_shared<CumulativeProgress>();
    subprogress->parentProgress = this;
    subprogress->Changed.Add(this, &CumulativeProgress::Recompute);
    return subprogress;
}

void CumulativeProgress::FinishSubprogress() {
    if (!subprogress) return;
    subprogress->Changed.RemoveAll(this);
    subprogress = nullptr;
    Advance(subprogressMagnitude);
}

CumulativeProgress* CumulativeProgress::DeepestSubprogress() const {
    CumulativeProgress* deepest = subprogress.get();
    while (deepest && deepest->subprogress) deepest = deepest->subprogress.get();
    return deepest;
}

void CumulativeProgress::Recompute() {
    const float before = std::exchange(cumulativeProgress, Progress());
    if (engine::Approximately(before, cumulativeProgress)) return;
    Changed.Raise();
    ChangedTo.Raise(cumulativeProgress);
}

void OperationsProgressTracker::SetNextSuboperationMagnitude(float magnitude) {
    if (nextSuboperationMagnitude > 0)
        Log::Warning("Previous value of \"NextSuboperationMagnitude\" was not consumed!");
    nextSuboperationMagnitude = magnitude;
}

float OperationsProgressTracker::TakeNextSuboperationMagnitude() {
    if (nextSuboperationMagnitude <= 0) {
        Log::Warning("Next suboperation magnitude was not set! Progress won't be viewed properly!");
    }
    return std::exchange(nextSuboperationMagnitude, 0);
}

std::shared_ptr<CumulativeProgress> OperationsProgressTracker::RegisterOperation() {
    if (rootProgress) {
        CumulativeProgress* deepest = rootProgress->DeepestSubprogress();
        return (deepest ? *deepest : *rootProgress).StartSubprogress(TakeNextSuboperationMagnitude());
    }
    rootProgress = std::make_shared<CumulativeProgress>();
    rootProgress->ChangedTo.Add(this, [this](float value) { RootChangedTo.Raise(value); });
    rootProgress->Completed.Add(this, [this] { RootCompleted.Raise(); });
    return rootProgress;
}

void OperationsProgressTracker::UnregisterOperation(CumulativeProgress& operation) {
    if (&operation == rootProgress.get()) {
        operation.ChangedTo.RemoveAll(this);
        operation.Completed.RemoveAll(this);
        rootProgress = nullptr;
    } else if (const auto parent = operation.Parent()) {
        parent->FinishSubprogress();
    }
}

}  // namespace Halvenir::States
