#pragma once

#include <optional>
#include <type_traits>

#include "engine/reflection/containers.h"
#include "engine/reflection/type_info.h"
#include "engine/runtime/date_time.h"
#include "engine/runtime/ref.h"

namespace engine {

class Asset;

template <class T>
const TypeInfo& TypeOf();

namespace detail {

TypeInfo& NewType(Kind kind, std::initializer_list<const TypeInfo*> arguments = {});
TypeInfo& BuiltInType(Kind kind);
/// Throws when the class was not registered.
const TypeInfo& RequireType(const std::type_info& type);

template <class T>
TypeInfo& WithLifetime(TypeInfo& type) {
    if constexpr (std::is_default_constructible_v<T>) {
        type.factory = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    if constexpr (std::is_copy_assignable_v<T> && !std::is_base_of_v<Tracked, T> && !std::is_base_of_v<Asset, T>) {
        type.copy = [](void* to, const void* from) { *static_cast<T*>(to) = *static_cast<const T*>(from); };
    }
    return type;
}

/// Makes the description of a type. That of a record or an enumeration stays blank until it is registered.
template <class T>
struct TypeMaker {
    static TypeInfo& Make() { return NewType(std::is_enum_v<T> ? Kind::Enum : Kind::Record); }
};

template <Kind BuiltIn>
struct BuiltInMaker {
    static TypeInfo& Make() { return BuiltInType(BuiltIn); }
};

// clang-format off
template <> struct TypeMaker<bool> : BuiltInMaker<Kind::Bool> {};
template <> struct TypeMaker<char16_t> : BuiltInMaker<Kind::Char> {};
template <> struct TypeMaker<std::int8_t> : BuiltInMaker<Kind::Int8> {};
template <> struct TypeMaker<std::uint8_t> : BuiltInMaker<Kind::UInt8> {};
template <> struct TypeMaker<std::int16_t> : BuiltInMaker<Kind::Int16> {};
template <> struct TypeMaker<std::uint16_t> : BuiltInMaker<Kind::UInt16> {};
template <> struct TypeMaker<std::int32_t> : BuiltInMaker<Kind::Int32> {};
template <> struct TypeMaker<std::uint32_t> : BuiltInMaker<Kind::UInt32> {};
template <> struct TypeMaker<std::int64_t> : BuiltInMaker<Kind::Int64> {};
template <> struct TypeMaker<std::uint64_t> : BuiltInMaker<Kind::UInt64> {};
template <> struct TypeMaker<float> : BuiltInMaker<Kind::Float> {};
template <> struct TypeMaker<double> : BuiltInMaker<Kind::Double> {};
template <> struct TypeMaker<std::string> : BuiltInMaker<Kind::String> {};
template <> struct TypeMaker<DateTime> : BuiltInMaker<Kind::DateTime> {};
template <> struct TypeMaker<TimeSpan> : BuiltInMaker<Kind::TimeSpan> {};
template <> struct TypeMaker<Boxed> : BuiltInMaker<Kind::Any> {};
// clang-format on

template <class List>
TypeInfo& MakeList(Kind kind, std::span<int> (*lengths)(void*)) {
    static_assert(!std::is_same_v<typename List::value_type, bool>, "The items of a list of bool have no address.");
    static const TypeInfo::ListAccess access{
        [](const void* list) { return static_cast<const List*>(list)->size(); },
        [](void* list, std::size_t size) { static_cast<List*>(list)->resize(size); },
        [](void* list, std::size_t index) -> void* { return &static_cast<List*>(list)->at(index); }, lengths};
    TypeInfo& type = WithLifetime<List>(NewType(kind, {&TypeOf<typename List::value_type>()}));
    type.list = &access;
    return type;
}

template <class T>
struct TypeMaker<std::vector<T>> {
    static TypeInfo& Make() { return MakeList<std::vector<T>>(Kind::List, nullptr); }
};

template <class T, int Rank>
struct TypeMaker<Array<T, Rank>> {
    static TypeInfo& Make() {
        const auto lengths = [](void* array) { return std::span<int>(static_cast<Array<T, Rank>*>(array)->lengths); };
        TypeInfo& type = MakeList<Array<T, Rank>>(Kind::Array, Rank > 1 ? +lengths : nullptr);
        type.rank = Rank;
        return type;
    }
};

template <class Key, class Mapped>
struct TypeMaker<OrderedMap<Key, Mapped>> {
    using Map = OrderedMap<Key, Mapped>;

    static Map& Of(void* map) { return *static_cast<Map*>(map); }

    static TypeInfo& Make() {
        static const TypeInfo::MapAccess access{
            [](const void* map) { return static_cast<const Map*>(map)->size(); },
            [](void* map, std::size_t index) -> void* { return &std::to_address(Of(map).begin())[index].first; },
            [](void* map, std::size_t index) -> void* { return &std::to_address(Of(map).begin())[index].second; },
            [](void* map, const void* key) -> void* { return Of(map).Find(*static_cast<const Key*>(key)); },
            [](void* map, const void* key) -> void* { return &Of(map)[*static_cast<const Key*>(key)]; }};
        TypeInfo& type = WithLifetime<Map>(NewType(Kind::Map, {&TypeOf<Key>(), &TypeOf<Mapped>()}));
        type.map = &access;
        return type;
    }
};

}  // namespace detail

/// A view of an object with its exact type. Throws when that is a derived class that was not registered.
template <class T>
Value ValueOf(const T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return {&detail::RequireType(typeid(object)), const_cast<void*>(dynamic_cast<const void*>(&object))};
    } else {
        return {&TypeOf<T>(), const_cast<T*>(&object)};
    }
}

/// Shares an object under its exact type.
template <class T>
Boxed Box(std::shared_ptr<T> object) {
    if (!object) return {};
    const Value value = ValueOf(*object);
    return {value.type, std::shared_ptr<void>(std::move(object), value.address)};
}

/// Boxes a copy of a value.
template <class T>
Boxed Box(T value) {
    return {&TypeOf<T>(), std::make_shared<T>(std::move(value))};
}

namespace detail {

template <class T>
struct TypeMaker<std::shared_ptr<T>> {
    static TypeInfo& Make() {
        static const TypeInfo::HolderAccess access{
            [](void* holder) { return Box(*static_cast<std::shared_ptr<T>*>(holder)); },
            [](void* holder, const Boxed& held) {
                *static_cast<std::shared_ptr<T>*>(holder) = std::static_pointer_cast<T>(held.pointer);
            }};
        TypeInfo& type = WithLifetime<std::shared_ptr<T>>(NewType(Kind::Pointer, {&TypeOf<T>()}));
        type.holder = &access;
        return type;
    }
};

template <class T>
struct TypeMaker<std::optional<T>> {
    static TypeInfo& Make() {
        static const TypeInfo::HolderAccess access{
            [](void* holder) -> Boxed {
                auto& optional = *static_cast<std::optional<T>*>(holder);
                if (!optional) return {};
                return {&TypeOf<T>(), std::shared_ptr<void>(std::shared_ptr<void>(), &*optional)};
            },
            [](void* holder, const Boxed& held) {
                auto& optional = *static_cast<std::optional<T>*>(holder);
                optional = held ? std::optional<T>(*static_cast<T*>(held.pointer.get())) : std::nullopt;
            }};
        TypeInfo& type = WithLifetime<std::optional<T>>(NewType(Kind::Optional, {&TypeOf<T>()}));
        type.holder = &access;
        return type;
    }
};

template <class T>
struct TypeMaker<Ref<T>> {
    static TypeInfo& Make() {
        static const TypeInfo::ReferenceAccess access{
            [](const void* ref) { return dynamic_cast<Tracked*>(static_cast<const Ref<T>*>(ref)->Get()); },
            [](void* ref, Tracked* target) {
                T* typed = dynamic_cast<T*>(target);
                if (typed || !target) *static_cast<Ref<T>*>(ref) = typed;
                return typed || !target;
            }};
        TypeInfo& type = WithLifetime<Ref<T>>(NewType(Kind::Reference, {&TypeOf<T>()}));
        type.reference = &access;
        return type;
    }
};

}  // namespace detail

/// The description of a type. Descriptions are compared by address.
template <class T>
const TypeInfo& TypeOf() {
    static_assert(!std::is_const_v<T> && !std::is_reference_v<T> && !std::is_pointer_v<T>);
    static const TypeInfo& type = detail::TypeMaker<T>::Make();
    return type;
}

template <class T>
T* Value::As() const {
    return address ? static_cast<T*>(type->Cast(address, TypeOf<T>())) : nullptr;
}

template <class T>
std::shared_ptr<T> Boxed::As() const {
    T* object = View().As<T>();
    return object ? std::shared_ptr<T>(pointer, object) : nullptr;
}

}  // namespace engine
