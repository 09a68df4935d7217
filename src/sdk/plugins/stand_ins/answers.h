#pragma once

#include "engine/async/task.h"
#include "engine/runtime/log.h"
#include "sdk/plugins/stand_ins/settings.h"

namespace plugins {

/// Waits as long as the settings say, and gives whether the answer is a success. A silence never ends.
engine::Task<bool> AwaitAnswer(const AnswerSettings* settings);

/// Raises an event so that a faulty listener cannot cut a stand-in's answers short.
template <class Event, class... Args>
void Tell(Event& event, const Args&... arguments) {
    engine::Contain("a plug-in's listener", [&] { event.Raise(arguments...); });
}

}  // namespace plugins
