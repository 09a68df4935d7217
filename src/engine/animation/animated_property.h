#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {

/// One property of one object, seen as up to four numbers that tracks can drive.
class AnimatedProperty {
public:
    static constexpr int AllChannels = -1;

    /// Takes a trailing ".x" or ".a" off a track's property and gives its channel.
    static int SplitChannel(std::string_view& property);

    /// Throws unless some object could have the property, without its channel: one of the object's own, or a field of
    /// numbers of a described component. Whether the animated object has it is seen only when the track first plays.
    static void CheckName(std::string_view propertyName);

    /// Throws when the object has no such property, or when that is not made of numbers.
    AnimatedProperty(Object& object, std::string_view propertyName);

    bool Is(const Object& object, std::string_view propertyName) const {
        return target == &object && name == propertyName;
    }

    /// Notes a value for the next `Write`. All channels of a colour leave its alpha out.
    void Set(int channel, float number, bool isRelative);
    /// Writes what has been set since the last time, if anything.
    void Write();

private:
    void BindField(std::string_view typeName, std::string_view fieldName);
    template <class T>
    bool BindFieldAs(Value holder, const FieldInfo& field);

    Ref<Object> target;
    /// The component that has the field, or else the object.
    Ref<Tracked> holderLife;
    std::string name;
    std::function<Vec4()> read;
    std::function<void(const Vec4&)> write;
    Vec4 rest;
    Vec4 value;
    Vec4 lastWritten;
    bool isSet = false;
};

}  // namespace engine
