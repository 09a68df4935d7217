#include "ui/windows/command_queue.h"

#include <algorithm>

#include "ui/windows/ui_element.h"

namespace Halvenir::UI {

namespace {

const UITask& AsUITask(const Worker::Task& task) {
    return static_cast<const UITask&>(task);
}

}  // namespace

UITask::UITask(UIElement& targetElement, Kind kind, std::shared_ptr<Internal::ShowHideCallArgs> call)
    : targetElement(&targetElement), kind(kind), call(std::move(call)) {}

void UITask::Execute() {
    Task::Execute();
    if (!targetElement || call->IsFinished()) {
        Fail();
        call->Terminate();
        return;
    }
    const auto ending = [task = weak_from_this()](void (Task::*end)()) -> Callback {
        return [task, end] {
            if (const auto living = task.lock()) std::invoke(end, *living);
        };
    };
    call->AddCallbacks(ending(&UITask::Success), ending(&UITask::Fail));
    if (kind == Kind::Show) {
        targetElement->InvokeShow(std::static_pointer_cast<Internal::ShowCallArgs>(call));
    } else {
        targetElement->InvokeHide(std::static_pointer_cast<Internal::HideCallArgs>(call));
    }
}

void UITask::Abort() {
    call->Terminate();
    Task::Abort();
}

bool UITask::WouldCancel(const Task& task) const {
    const UITask& earlier = AsUITask(task);
    if (!targetElement || targetElement != earlier.targetElement || kind == earlier.kind) return false;
    // A show of a window that is up, or a hide of one that is down, changes nothing, so the call after it must run.
    const UIElement& element = *targetElement;
    return earlier.kind == Kind::Show ? !element.IsVisible() && !element.IsShowing()
                                      : !element.IsHidden() && !element.IsHiding();
}

bool UITask::IsTheSameAs(const Task& task) const {
    // The worker sees only in the next frame that a call has ended, and until then a new one is no repeat of it.
    return !call->IsFinished() && targetElement == AsUITask(task).targetElement && kind == AsUITask(task).kind;
}

void CommandQueue::Add(UIElement& element, UITask::Kind kind, std::shared_ptr<Internal::ShowHideCallArgs> call) {
    if (!RegisterTask(std::make_shared<UITask>(element, kind, call))) call->Drop();
}

bool CommandQueue::HasTasksForElement(const UIElement& element) const {
    return std::ranges::any_of(Tasks(), [&](const auto& task) { return AsUITask(*task).Targets(element); });
}

bool CommandQueue::IsWaiting(const UIElement& element, UITask::Kind kind) const {
    return IsWaiting([&](const UITask& task) { return task.Targets(element) && task.Is(kind); });
}

bool CommandQueue::HasShowWaiting(const std::function<bool(const UIElement&)>& isSought) const {
    return IsWaiting(
        [&](const UITask& task) { return task.Is(UITask::Kind::Show) && task.Target() && isSought(*task.Target()); });
}

bool CommandQueue::IsWaiting(const std::function<bool(const UITask&)>& predicate) const {
    const auto waits = [&](const std::shared_ptr<Halvenir::Worker::Task>& queued) {
        if (!queued) return false;
        const UITask& task = AsUITask(*queued);
        return predicate(task) && !task.Call().hasStarted && !task.Call().IsFinished();
    };
    return waits(currentTask) || std::ranges::any_of(Tasks(), waits);
}

void CommandQueue::AbortTasksOf(const UIElement& element) {
    auto aborted = Extract([&](const UITask& task) { return task.Targets(element); });
    // A call that has begun its transition is the element's own to end.
    const auto current = CurrentTask();
    if (current && current->Targets(element) && !current->Call().hasStarted) aborted.push_back(current);
    for (const auto& task : aborted) task->Abort();
}

void CommandQueue::CancelReturnOf(const UIElement& element) {
    const auto isReturn = [&](const UITask& task) {
        return task.Targets(element) && task.Call().callType == Internal::CallType::History;
    };
    for (const auto& task : Extract(isReturn)) task->OnDropped();
}

std::vector<std::shared_ptr<UITask>> CommandQueue::Extract(const std::function<bool(const UITask&)>& predicate) {
    std::vector<std::shared_ptr<UITask>> extracted;
    for (const auto& task : Tasks()) {
        if (predicate(AsUITask(*task))) extracted.push_back(std::static_pointer_cast<UITask>(task));
    }
    RemoveTask(predicate);
    return extracted;
}

}  // namespace Halvenir::UI
