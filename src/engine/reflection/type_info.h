#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class ContentNode;
class Tracked;
struct TypeInfo;

// clang-format off
enum class Kind {
    Bool, Char, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double, String, DateTime, TimeSpan,
    Enum,
    /// A class or a structure with described fields.
    Record,
    /// `std::vector`.
    List,
    /// `Array`.
    Array,
    /// `OrderedMap`.
    Map,
    /// `std::shared_ptr`: may be null, may be shared, may hold a derived class.
    Pointer,
    /// `std::optional`.
    Optional,
    /// `Boxed`: any registered type, or nothing.
    Any,
    /// `Ref`.
    Reference,
};
// clang-format on

/// Points at a value of a described type without owning it. False when it stands for null.
struct Value {
    const TypeInfo* type = nullptr;
    void* address = nullptr;

    explicit operator bool() const { return address != nullptr; }
    /// The value as `T`, which may be a described base; null when it is no such thing.
    template <class T>
    T* As() const;
    /// What a pointer, an optional or a box holds, with its exact type. Any other value gives itself.
    Value Unwrap() const;
    /// Stores a copy, wrapping it if this is a pointer, an optional or a box. Throws when the types do not fit.
    void Assign(const struct Boxed& source) const;
};

/// Shares the ownership of a value of any described type, and knows its exact type. False when it holds nothing.
struct Boxed {
    const TypeInfo* type = nullptr;
    std::shared_ptr<void> pointer;

    explicit operator bool() const { return pointer != nullptr; }
    Value View() const { return {type, pointer.get()}; }
    /// The held object as `T`, which may be a described base; null when it is no such thing.
    template <class T>
    std::shared_ptr<T> As() const;
    bool operator==(const Boxed& other) const { return pointer == other.pointer; }
};

/// Marks on a type or a field. Any copyable structure can be one; lookups go by its exact type.
class Attributes {
public:
    void Add(std::any attribute) { attributes.push_back(std::move(attribute)); }
    bool Has(const std::type_info& attributeType) const;

    template <class Attribute>
    const Attribute* Find() const {
        for (const std::any& attribute : attributes) {
            if (attribute.type() == typeid(Attribute)) return std::any_cast<Attribute>(&attribute);
        }
        return nullptr;
    }

private:
    std::vector<std::any> attributes;
};

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    const TypeInfo* declaringType = nullptr;
    std::ptrdiff_t offset = 0;
    std::vector<std::string> formerNames;
    Attributes attributes;

    /// This field inside an object of the declaring type or of a type derived from it.
    Value In(Value object) const;

    template <class Mark>
    FieldInfo& Attribute(Mark mark) {
        attributes.Add(std::move(mark));
        return *this;
    }
    FieldInfo& FormerName(std::string formerName);
};

/// A method that content may call. It takes one argument or none, and its result is dropped.
struct MethodInfo {
    std::string name;
    const TypeInfo* declaringType = nullptr;
    /// Null when it takes no argument.
    const TypeInfo* parameter = nullptr;
    bool isStatic = false;
    std::function<void(void* object, void* argument)> call;

    /// A static method ignores the object. Throws when the object or the argument is of the wrong type.
    void Invoke(Value object, Value argument = {}) const;
};

/// Everything that is known about one type. `TypeOf` finds it; `Describe` functions fill it.
struct TypeInfo {
    struct Base {
        const TypeInfo* type;
        void* (*upcast)(void*);
    };

    struct Enumerator {
        std::string name;
        std::int64_t number;
    };

    struct EnumAccess {
        std::int64_t (*get)(const void*);
        void (*set)(void*, std::int64_t);
    };

    /// For lists and arrays.
    struct ListAccess {
        std::size_t (*size)(const void*);
        void (*resize)(void*, std::size_t);
        void* (*at)(void*, std::size_t);
        /// The lengths of an array of several dimensions; null for all others.
        std::span<int> (*lengths)(void*);
    };

    struct MapAccess {
        std::size_t (*size)(const void*);
        void* (*keyAt)(void*, std::size_t);
        void* (*valueAt)(void*, std::size_t);
        /// Null when the key is not there.
        void* (*find)(void*, const void* key);
        /// Adds a default value when the key is new.
        void* (*insert)(void*, const void* key);
    };

    /// For pointers, optionals and boxes.
    struct HolderAccess {
        /// The held value with its exact type. Of an optional it is a view that owns nothing.
        Boxed (*get)(void*);
        /// Takes an object that was already cast to the element type, or nothing.
        void (*set)(void*, const Boxed&);
    };

    struct ReferenceAccess {
        Tracked* (*get)(const void*);
        /// False when the target is not of the element type.
        bool (*set)(void*, Tracked*);
    };

    Kind kind = Kind::Record;
    /// The dotted name of a registered type; of a generic one, without its arguments.
    std::string name;
    std::string module;
    /// Of a list, an array or a holder its element; of a map its key and its value.
    std::vector<const TypeInfo*> arguments;
    /// The number of dimensions of an array.
    int rank = 1;
    /// Abstract classes and interfaces have no factory.
    bool isAbstract = false;
    bool isInterface = false;
    std::vector<std::string> formerNames;
    std::vector<Base> bases;
    /// Only those that the type declares itself.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<Enumerator> enumerators;
    Attributes attributes;

    std::shared_ptr<void> (*factory)() = nullptr;
    /// Null for a type that cannot be copied.
    void (*copy)(void* target, const void* source) = nullptr;
    /// Set when content writes the type in a form of its own.
    std::function<void(void*, const ContentNode&)> readContent;
    const EnumAccess* enumeration = nullptr;
    const ListAccess* list = nullptr;
    const MapAccess* map = nullptr;
    const HolderAccess* holder = nullptr;
    const ReferenceAccess* reference = nullptr;

    /// Such as "Halvenir.SmartProperty`1[[Int32, Runtime]]". Holders go by the name of what they hold.
    std::string FullName() const;
    /// The full name, ", " and the module: the form that saves store.
    std::string QualifiedName() const;
    /// The name after the last dot.
    std::string_view ShortName() const;
    /// Whether the type, and every type in its name, was registered.
    bool IsRegistered() const;
    bool IsNumber() const { return kind >= Kind::Int8 && kind <= Kind::Double; }
    /// The element of a list, an array, a holder or a reference; the value of a map.
    const TypeInfo& Element() const { return *arguments.back(); }
    /// What a pointer or an optional is declared to hold. Any other type gives itself.
    const TypeInfo& Unwrapped() const;

    /// True for the type itself and for its described bases and interfaces.
    bool IsA(const TypeInfo& base) const;
    /// The address of that base inside an object of this type, or null.
    void* Cast(void* object, const TypeInfo& base) const;
    /// Whether `Value::Assign` takes a value of that exact type.
    bool Accepts(const TypeInfo& source) const;
    /// A new default value. Throws when the type has no factory.
    Boxed Create() const;

    FieldInfo& AddField(std::string fieldName, const TypeInfo& type, std::ptrdiff_t offset);
    /// Its own fields in their order, then those of its bases.
    std::vector<const FieldInfo*> AllFields() const;
    /// By name, else by former name, bases included.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The method of that name that takes exactly this parameter, or none when that is null; bases included.
    const MethodInfo* FindMethod(std::string_view methodName, const TypeInfo* parameter) const;
    const Enumerator* FindEnumerator(std::string_view enumeratorName) const;
    const Enumerator* FindEnumerator(std::int64_t number) const;

    /// The attribute on the type or on the nearest base that has it. `attributes.Find` looks at the type alone.
    template <class Attribute>
    const Attribute* FindInherited() const {
        if (const Attribute* own = attributes.Find<Attribute>()) return own;
        for (const Base& base : bases) {
            if (const Attribute* inherited = base.type->FindInherited<Attribute>()) return inherited;
        }
        return nullptr;
    }
};

/// The registered types. Filled before start-up, then readable from any thread.
namespace Types {

/// In the order of their registration.
const std::vector<const TypeInfo*>& All();
/// By full name or by qualified name; null when there is none.
const TypeInfo* Find(std::string_view name);
/// Like `Find`, but also by a short name that only one type has. Throws when there is none or several.
const TypeInfo& FindForContent(std::string_view name);
/// The description of a run-time class; null when it was not registered.
const TypeInfo* Find(const std::type_info& type);
/// Throws when a registered type has a base or a field of a type that was not registered.
void Verify();

}  // namespace Types

}  // namespace engine
