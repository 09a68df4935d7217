#pragma once

#include <bit>

#include "engine/reflection/type_of.h"

namespace engine {

/// What a class's static `Describe` writes its description into. The one list of fields serves content, cloning,
/// JSON, patches and saves.
template <class T>
class Type {
public:
    explicit Type(TypeInfo& info) : info(info) {}

    /// Names a base class or an interface. `Component` and `Asset` need not be named.
    template <class Parent>
    Type& Base() {
        const auto upcast = [](void* object) -> void* { return static_cast<Parent*>(static_cast<T*>(object)); };
        info.bases.push_back({&TypeOf<Parent>(), upcast});
        return *this;
    }

    /// The result takes attributes and former names: `type.Field("a", &X::a).FormerName("b")`.
    template <class Member, class Declarer>
    FieldInfo& Field(std::string name, Member Declarer::*member) {
        // On every platform that we build for, a pointer to a data member is the member's offset.
        const auto offset = std::bit_cast<std::ptrdiff_t>(static_cast<Member T::*>(member));
        return info.AddField(std::move(name), TypeOf<Member>(), offset);
    }

    /// Lets content, messages and animations call a method.
    template <class Result, class Declarer, class... Parameter>
    Type& Method(std::string name, Result (Declarer::*method)(Parameter...)) {
        return AddMethod<Parameter...>(std::move(name), false, [method](void* object, auto&... argument) {
            static_cast<void>((static_cast<T*>(object)->*method)(argument...));
        });
    }

    template <class Result, class... Parameter>
    Type& Method(std::string name, Result (*function)(Parameter...)) {
        return AddMethod<Parameter...>(
            std::move(name), true, [function](void*, auto&... argument) { static_cast<void>(function(argument...)); });
    }

    template <class Mark>
    Type& Attribute(Mark mark) {
        info.attributes.Add(std::move(mark));
        return *this;
    }

    Type& FormerName(std::string name) {
        info.formerNames.push_back(std::move(name));
        return *this;
    }

    Type& Interface() {
        info.isInterface = true;
        return Abstract();
    }

    /// For a base that C++ could construct but that data must not.
    Type& Abstract() {
        info.isAbstract = true;
        info.factory = nullptr;
        return *this;
    }

    /// Gives the type a content form of its own. The reader can fall back on `ContentNode::ReadFields`.
    Type& ReadsContentWith(void (*reader)(T&, const ContentNode&)) {
        info.readContent = [reader](void* object, const ContentNode& node) { reader(*static_cast<T*>(object), node); };
        return *this;
    }

private:
    template <class... Parameter, class Call>
    Type& AddMethod(std::string name, bool isStatic, Call call) {
        static_assert(sizeof...(Parameter) <= 1, "Content can pass one argument at most.");
        const TypeInfo* parameter = nullptr;
        ((parameter = &TypeOf<std::remove_cvref_t<Parameter>>()), ...);
        info.methods.push_back(
            {std::move(name), &info, parameter, isStatic, [call](void* object, [[maybe_unused]] void* argument) {
                 call(object, *static_cast<std::remove_cvref_t<Parameter>*>(argument)...);
             }});
        return *this;
    }

    TypeInfo& info;
};

class Component;

/// Registers the types of one module under the names that content and saves know them by:
///
///     engine::TypeModule types("Core");
///     types.Add<Beacon>("Halvenir.Beacon");
///
/// The lists and maps in their fields are registered along with them. Registering a type again does nothing.
class TypeModule {
public:
    explicit TypeModule(std::string name) : module(std::move(name)) {}
    /// Makes the new types findable by name.
    ~TypeModule();

    /// Calls `T::Describe` if the class has one. For a closed generic, list its arguments after it:
    /// `Add<SmartProperty<int>, int>("Halvenir.SmartProperty")`.
    template <class T, class... Arguments>
    void Add(std::string_view name, void (*describe)(Type<T>&) = nullptr) {
        TypeInfo* info = Begin(TypeOf<T>(), typeid(T), name, {&TypeOf<Arguments>()...});
        if (!info) return;
        detail::WithLifetime<T>(*info).isAbstract = std::is_abstract_v<T>;
        Type<T> type(*info);
        if constexpr (requires { T::Describe(type); }) T::Describe(type);
        if (describe) describe(type);
        AddImpliedBase<Component>(type, *info);
        AddImpliedBase<Asset>(type, *info);
    }

    template <class T>
    Type<T> AddEnum(std::string_view name, std::initializer_list<std::pair<const char*, T>> enumerators) {
        static const TypeInfo::EnumAccess access{
            [](const void* value) { return static_cast<std::int64_t>(*static_cast<const T*>(value)); },
            [](void* value, std::int64_t number) { *static_cast<T*>(value) = static_cast<T>(number); }};
        if (TypeInfo* info = Begin(TypeOf<T>(), typeid(T), name, {})) {
            detail::WithLifetime<T>(*info).enumeration = &access;
            for (auto [text, value] : enumerators) info->enumerators.push_back({text, access.get(&value)});
        }
        return Type<T>(const_cast<TypeInfo&>(TypeOf<T>()));
    }

    /// Registers a list, an array or a map that no field has but that is stored by itself.
    template <class Container>
    void AddContainer() {
        TypeOf<Container>();
    }

private:
    /// Null when the type was registered before.
    TypeInfo* Begin(const TypeInfo& type, const std::type_info& id, std::string_view name,
                    std::initializer_list<const TypeInfo*> arguments);

    template <class Root, class T>
    static void AddImpliedBase(Type<T>& type, const TypeInfo& info) {
        if constexpr (std::is_convertible_v<T*, Root*>) {
            if (!info.IsA(TypeOf<Root>())) type.template Base<Root>();
        }
    }

    std::string module;
};

}  // namespace engine
