#pragma once

#include <concepts>
#include <string>
#include <utility>

#include "engine/reflection/type.h"
#include "engine/runtime/event.h"

namespace Halvenir {

/// A smart property whose value type is known only at run time.
class ISmartProperty {
public:
    static void Describe(engine::Type<ISmartProperty>& type);

    /// The registered `SmartProperty` for values of that type, or null.
    static const engine::TypeInfo* TypeFor(const engine::TypeInfo& valueType);

    virtual ~ISmartProperty() = default;

    virtual const engine::TypeInfo& ValueType() const = 0;
    /// A copy of the value; of a pointer, the object that it shares.
    virtual engine::Boxed UntypedValue() const = 0;
    /// Throws, and changes nothing, when the value is of another type.
    virtual void SetUntypedValue(const engine::Boxed& value) = 0;

    /// The value's text, or "null".
    std::string ToString() const;

    /// Raised after the typed events.
    engine::Event<ISmartProperty&> SmartPropertyValueChanged;

protected:
    static constexpr std::string_view GenericName = "Halvenir.SmartProperty";

    static engine::Boxed CopyOf(engine::Value value);
};

/// A value that tells its observers when it really changes. It is the unit of saved data.
template <class T>
class SmartProperty : public ISmartProperty {
public:
    /// Makes properties of this type storable. Those of bool, the numbers, texts and times are registered already.
    static void Register() { engine::TypeModule("Core").Add<SmartProperty, T>(GenericName); }

    static void Describe(engine::Type<SmartProperty>& type) {
        type.template Base<ISmartProperty>();
        type.FormerName("Halvenir.SmartProperty, Assembly-Gamecode").FormerName("Halvenir.SmartProperty, Core");
        type.Field("storedValue", &SmartProperty::storedValue);
    }

    SmartProperty() = default;
    explicit SmartProperty(T value) : storedValue(std::move(value)) {}

    const T& Value() const { return storedValue; }
    /// For editing a list or a record in place, which raises no event.
    T& MutableValue() { return storedValue; }

    void SetValue(T value) {
        if (Holds(value)) return;
        const T previous = std::exchange(storedValue, std::move(value));
        SendUpdateEvent(previous);
    }

    /// Stores the value without raising events, and answers whether it differed.
    bool Update(T value) {
        if (Holds(value)) return false;
        storedValue = std::move(value);
        return true;
    }

    void SendUpdateEvent(const T& previous) {
        ValueChange();
        ValueChanged.Raise(storedValue);
        ValueChangedFrom.Raise(storedValue, previous);
        SmartPropertyValueChanged.Raise(*this);
    }

    const engine::TypeInfo& ValueType() const override { return engine::TypeOf<T>(); }
    engine::Boxed UntypedValue() const override { return CopyOf({&ValueType(), const_cast<T*>(&storedValue)}); }

    void SetUntypedValue(const engine::Boxed& value) override {
        T typed{};
        engine::Value{&ValueType(), &typed}.Assign(value);
        SetValue(std::move(typed));
    }

    engine::Event<const T&> ValueChanged;
    /// The new value, then the previous one.
    engine::Event<const T&, const T&> ValueChangedFrom;

protected:
    /// Called after a change, before the events.
    virtual void ValueChange() {}

private:
    static constexpr bool IsContainer = requires(const T& value) { value.begin(); };

    /// A list, a map or a record without `==` is never the same as another one.
    bool Holds(const T& value) const {
        if constexpr (std::floating_point<T>) {
            return storedValue == value || (storedValue != storedValue && value != value);
        } else if constexpr (std::same_as<T, std::string> || (!IsContainer && std::equality_comparable<T>)) {
            return storedValue == value;
        } else {
            return false;
        }
    }

    T storedValue{};
};

extern template class SmartProperty<bool>;
extern template class SmartProperty<int>;
extern template class SmartProperty<std::string>;

}  // namespace Halvenir
