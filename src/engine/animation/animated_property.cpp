#include "engine/animation/animated_property.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/math/color.h"

namespace engine {
namespace {

template <class T>
Vec4 ToChannels(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return Vec4(static_cast<float>(value));
    } else if constexpr (std::same_as<T, Color>) {
        return {value.r, value.g, value.b, value.a};
    } else {
        Vec4 channels(0);
        for (int index = 0; index < T::length(); ++index) channels[index] = value[index];
        return channels;
    }
}

template <class T>
T FromChannels(const Vec4& channels) {
    if constexpr (std::same_as<T, bool>) {
        return channels.x >= 0.5f;
    } else if constexpr (std::same_as<T, float>) {
        return channels.x;
    } else if constexpr (std::same_as<T, Color>) {
        return {channels.x, channels.y, channels.z, channels.w};
    } else {
        return T(channels);
    }
}

/// The properties of the object itself; any other is "Type.field".
constexpr std::array<std::string_view, 4> ObjectProperties{"position", "rotation", "scale", "active"};

bool IsAnimatable(const TypeInfo& type) {
    return &type == &TypeOf<float>() || &type == &TypeOf<bool>() || &type == &TypeOf<Vec2>() ||
           &type == &TypeOf<Vec3>() || &type == &TypeOf<Color>();
}

}  // namespace

void AnimatedProperty::CheckName(std::string_view propertyName) {
    if (std::ranges::count(ObjectProperties, propertyName) != 0) return;
    const std::size_t dot = propertyName.rfind('.');
    if (dot == propertyName.npos || dot == 0) {
        throw std::invalid_argument("it is none of position, rotation, scale and active, nor Type.field");
    }
    const TypeInfo& type = Types::FindForContent(propertyName.substr(0, dot));
    const FieldInfo* field = type.FindField(propertyName.substr(dot + 1));
    if (!field || !IsAnimatable(*field->type)) {
        throw std::invalid_argument(
            fmt::format("{} has no field \"{}\" made of numbers", type.ShortName(), propertyName.substr(dot + 1)));
    }
}

int AnimatedProperty::SplitChannel(std::string_view& property) {
    constexpr std::string_view Letters = "xyzwrgba";
    if (property.size() < 3 || property[property.size() - 2] != '.') return AllChannels;
    const std::size_t letter = Letters.find(property.back());
    if (letter == Letters.npos) return AllChannels;
    property.remove_suffix(2);
    return static_cast<int>(letter % 4);
}

AnimatedProperty::AnimatedProperty(Object& object, std::string_view propertyName)
    : target(&object), holderLife(&object), name(propertyName) {
    if (name == "position") {
        read = [&object] { return ToChannels(object.LocalPosition()); };
        write = [&object](const Vec4& channels) { object.SetLocalPosition(Vec3(channels)); };
    } else if (name == "rotation") {
        // Angles read back from a rotation jump at a quarter turn of pitch, so those last written stand for it.
        value = ToChannels(ToEuler(object.LocalRotation()));
        read = [this] { return value; };
        write = [&object](const Vec4& channels) { object.SetLocalRotation(FromEuler(Vec3(channels))); };
    } else if (name == "scale") {
        read = [&object] { return ToChannels(object.LocalScale()); };
        write = [&object](const Vec4& channels) { object.SetLocalScale(Vec3(channels)); };
    } else if (name == "active") {
        read = [&object] { return ToChannels(object.IsActive()); };
        write = [&object](const Vec4& channels) { object.SetActive(FromChannels<bool>(channels)); };
    } else if (const std::size_t dot = propertyName.rfind('.'); dot != propertyName.npos) {
        BindField(propertyName.substr(0, dot), propertyName.substr(dot + 1));
    }
    if (!read) throw std::invalid_argument(fmt::format("'{}' has no property '{}' to animate.", object.Path(), name));
    rest = lastWritten = read();
}

void AnimatedProperty::BindField(std::string_view typeName, std::string_view fieldName) {
    const TypeInfo& type = Types::FindForContent(typeName);
    for (const auto& component : target->ComponentList()) {
        const TypeInfo* componentType = Types::Find(typeid(*component));
        if (!componentType || !componentType->IsA(type)) continue;
        const FieldInfo* field = componentType->FindField(fieldName);
        if (!field) return;
        holderLife = component.get();
        const Value holder = ValueOf(*component);
        BindFieldAs<float>(holder, *field) || BindFieldAs<bool>(holder, *field) || BindFieldAs<Vec2>(holder, *field) ||
            BindFieldAs<Vec3>(holder, *field) || BindFieldAs<Color>(holder, *field);
        return;
    }
}

template <class T>
bool AnimatedProperty::BindFieldAs(Value holder, const FieldInfo& field) {
    if (field.type != &TypeOf<T>()) return false;
    T* address = static_cast<T*>(field.In(holder).address);
    std::string setterName = "Set" + field.name;
    setterName[3] = static_cast<char>(std::toupper(setterName[3]));
    const MethodInfo* setter = holder.type->FindMethod(setterName, field.type);

    read = [address] { return ToChannels(*address); };
    write = [=](const Vec4& channels) {
        T newValue = FromChannels<T>(channels);
        if (setter) {
            setter->Invoke(holder, ValueOf(newValue));
        } else {
            *address = newValue;
        }
    };
    return true;
}

void AnimatedProperty::Set(int channel, float number, bool isRelative) {
    if (!holderLife) return;
    if (!std::exchange(isSet, true)) {
        value = read();
        // When a new layout moves the object, its rest position goes along.
        if (name == "position") rest += value - lastWritten;
    }
    const int first = channel == AllChannels ? 0 : channel;
    const int last = channel == AllChannels ? 2 : channel;
    for (int index = first; index <= last; ++index) value[index] = isRelative ? rest[index] + number : number;
}

void AnimatedProperty::Write() {
    if (!std::exchange(isSet, false) || !holderLife) return;
    lastWritten = value;
    write(value);
}

}  // namespace engine
