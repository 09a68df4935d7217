/*
 * Polls a predicate from a coroutine until it turns true, or until it turns false by negating it
 * first.
 */
#include "game/flow/helpers/task_utils.h"

#include "engine/async/waits.h"

engine::Routine TaskUtils::WaitUntil(std::function<bool()> predicate, int sleep) {
    while (!predicate()) co_await engine::RealSeconds(sleep / 1000.0);
}

engine::Routine TaskUtils::WaitUntilFalse(std::function<bool()> predicate, int sleep) {
    return WaitUntil(std::not_fn(std::move(predicate)), sleep);
}
