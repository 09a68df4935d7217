#pragma once

#include <memory>
#include <vector>

#include "core/host/worker.h"
#include "ui/windows/call_args.h"

namespace Halvenir::UI {

class UIElement;

/// A show or a hide that waits for its turn, and then holds the queue until it ends.
class UITask final : public Worker::Task, public std::enable_shared_from_this<UITask> {
public:
    enum class Kind { Show, Hide };

    UITask(UIElement& targetElement, Kind kind, std::shared_ptr<Internal::ShowHideCallArgs> call);

    bool Targets(const UIElement& element) const { return targetElement == &element; }
    const engine::Ref<UIElement>& Target() const { return targetElement; }
    bool Is(Kind other) const { return kind == other; }
    Internal::ShowHideCallArgs& Call() const { return *call; }

    void Execute() override;
    /// Fails the call.
    void Abort() override;
    void OnDropped() override { call->Drop(); }
    bool WouldCancel(const Task& task) const override;
    bool IsTheSameAs(const Task& task) const override;

private:
    engine::Ref<UIElement> targetElement;
    Kind kind;
    std::shared_ptr<Internal::ShowHideCallArgs> call;
};

/// Runs the shows and hides of all windows one at a time. Calls that it finds needless end without a callback.
class CommandQueue final : public Worker::Worker<UITask> {
public:
    void Add(UIElement& element, UITask::Kind kind, std::shared_ptr<Internal::ShowHideCallArgs> call);

    /// The running task does not count.
    bool HasTasksForElement(const UIElement& element) const;
    /// Whether such a call of the element has yet to begin its transition.
    bool IsWaiting(const UIElement& element, UITask::Kind kind) const;
    /// Whether the show of such an element has yet to begin its transition.
    bool HasShowWaiting(const std::function<bool(const UIElement&)>& isSought) const;

    /// Fails all the element's calls, the running one too.
    void AbortTasksOf(const UIElement& element);
    /// Drops the shows with which the history was going to bring the element back.
    void CancelReturnOf(const UIElement& element);

private:
    bool IsWaiting(const std::function<bool(const UITask&)>& predicate) const;
    std::vector<std::shared_ptr<UITask>> Extract(const std::function<bool(const UITask&)>& predicate);
};

}  // namespace Halvenir::UI
