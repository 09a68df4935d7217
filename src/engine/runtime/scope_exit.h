#pragma once

#include <utility>

namespace engine {

/// Runs an action on every way out of a scope, the stopping of a coroutine included.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action(); }

private:
    Action action;
};

}  // namespace engine
