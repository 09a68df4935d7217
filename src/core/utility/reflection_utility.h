#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/type_of.h"

namespace Halvenir::Utility {

/// Narrows the result of `ReflectionUtility::GetInheritingTypes`.
struct InheritingTypesFilter {
    /// Interfaces count as abstract, so they need both flags.
    bool includeAbstract = false;
    bool includeInterfaces = false;
    bool includeBaseType = false;
    /// Empty for every module.
    std::string_view module = {};
    std::vector<const engine::TypeInfo*> excludingDerivingFrom = {};
};

/// Turns the type names of the configuration and of saves into types and objects. A name is a full name, with or
/// without ", " and a module. Questions about a type that is at hand go to its `engine::TypeInfo`.
class ReflectionUtility {
public:
    /// By its current name alone; null when there is none.
    static const engine::TypeInfo* GetType(std::string_view name);
    /// Also by a former name, its own or one of its arguments'. Null when there is none.
    static const engine::TypeInfo* GetTypeIncludingFormerNames(std::string_view name);

    /// Lasts as long as the process. Throws when the former name already stands for another type.
    static void AddFormerTypeName(std::string_view typeName, std::string_view formerName);
    static void AddFormerTypeName(const engine::TypeInfo& type, std::string_view formerName);

    /// Removes every ", Version=", ", Culture=" and ", PublicKeyToken=" part.
    static std::string StripAssemblyFullyQualifiedTypeName(std::string_view name);

    /// Nothing when the name, former names included, is no type's. Throws when the type cannot be constructed.
    static engine::Boxed CreateInstance(std::string_view typeName);
    /// Null also when the type does not have `T` among its described bases.
    template <class T>
    static std::shared_ptr<T> CreateInstance(std::string_view typeName) {
        const engine::TypeInfo* type = GetTypeIncludingFormerNames(typeName);
        return type && type->IsA(engine::TypeOf<T>()) ? type->Create().As<T>() : nullptr;
    }

    /// In the order of their registration.
    static std::vector<const engine::TypeInfo*> GetInheritingTypes(const engine::TypeInfo& baseType,
                                                                   const InheritingTypesFilter& filter = {});

    static bool IsListOrArray(const engine::TypeInfo& type) { return type.list != nullptr; }
    static bool IsDictionary(const engine::TypeInfo& type) { return type.map != nullptr; }

    /// Makes a value what a new one of its type would be: zero, empty or null. One that cannot be copied stays as is.
    static void ResetToDefault(engine::Value value);
};

}  // namespace Halvenir::Utility
