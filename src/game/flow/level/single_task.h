#pragma once

#include "engine/content/assets.h"
#include "engine/scene/component.h"

/// The moments at which a task can run, as flags.
enum class InvokeType {
    None = 0,
    OnStartLevel = 1,
    OnEndLevel = 2,
    OnStartLoop = 4,
    OnEndLoop = 8,
    OnEnable = 16,
    OnDisable = 32,
};

/// A small action that content attaches to a level or an object.
class SingleTask : public engine::Asset {
public:
    static void Describe(engine::Type<SingleTask>& type);

    /// Runs the task if all the given moments are among its own.
    virtual void InvokeTask(InvokeType moments);
    virtual void DoTask() {}

private:
    InvokeType invokeType = InvokeType::None;
};

/// Dismisses the hint when the finger that is on the stick drags it the right way.
class TaskDisableTutorial : public SingleTask, public engine::Tracked {
public:
    static void Describe(engine::Type<TaskDisableTutorial>& type);

    void DoTask() override;
    bool CheckIf_CanActive(engine::Vec2 direction) const;

private:
    void IsDraging(engine::Vec2 direction);

    bool activeOnUp = false;
    bool activeOnDown = false;
    bool activeOnHorizontal = false;
};

/// Shows the stick, with one axis or both.
class TaskSetVisibleJoysick : public SingleTask {
public:
    static void Describe(engine::Type<TaskSetVisibleJoysick>& type);

    void DoTask() override;

private:
    bool activeVertical = false;
    bool activeHorizontal = false;
};

/// Repairs the player's car for as long as a level still gives its full reward.
class TotalRepairPlayer : public SingleTask {
public:
    static void Describe(engine::Type<TotalRepairPlayer>& type);

    void DoTask() override;
    bool CheckIf_CanActive() const;

private:
    std::string id;
};

/// Runs tasks when it is enabled and disabled.
class SingleTaskHolder : public engine::Component {
public:
    static void Describe(engine::Type<SingleTaskHolder>& type);

private:
    void OnEnable() override { Invoke(InvokeType::OnEnable); }
    void OnDisable() override { Invoke(InvokeType::OnDisable); }
    void Invoke(InvokeType moment) const;

    std::vector<std::shared_ptr<SingleTask>> tasks;
};
