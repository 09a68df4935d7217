#pragma once

#include <string>

#include "core/events/event.h"

// Each of these forwards the control on its own object to configurable events. Without that control it does nothing.
namespace Halvenir::Events {

class ButtonEventBinding : public engine::Component {
public:
    static void Describe(engine::Type<ButtonEventBinding>& type);

private:
    void OnCreate() override;

    Event events;
};

class ToggleEventBinding : public engine::Component {
public:
    static void Describe(engine::Type<ToggleEventBinding>& type);

private:
    void OnCreate() override;

    TypedEvent<bool> events;
};

class SliderEventBinding : public engine::Component {
public:
    static void Describe(engine::Type<SliderEventBinding>& type);

private:
    void OnCreate() override;

    TypedEvent<float> events;
};

class DropdownEventBinding : public engine::Component {
public:
    static void Describe(engine::Type<DropdownEventBinding>& type);

private:
    void OnCreate() override;

    TypedEvent<int> events;
};

class InputFieldEventBinding : public engine::Component {
public:
    static void Describe(engine::Type<InputFieldEventBinding>& type);

private:
    void OnCreate() override;

    TypedEvent<std::string> onValueChange;
    TypedEvent<std::string> onEndEdit;
};

}  // namespace Halvenir::Events
