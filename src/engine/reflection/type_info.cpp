#include "engine/reflection/type_info.h"

#include <algorithm>

#include <fmt/core.h>

#include "engine/reflection/type_of.h"

namespace engine {

namespace {

bool StandsForItsElement(const TypeInfo& type) {
    return type.kind == Kind::Pointer || type.kind == Kind::Optional || type.kind == Kind::Reference;
}

const std::string& ModuleOf(const TypeInfo& type) {
    return StandsForItsElement(type) || type.kind == Kind::Array ? ModuleOf(type.Element()) : type.module;
}

}  // namespace

Value Value::Unwrap() const {
    return address && type->holder ? type->holder->get(address).View() : *this;
}

void Value::Assign(const Boxed& source) const {
    if (source.type == type && source && type->copy) return type->copy(address, source.pointer.get());
    if (type->holder && (!source || type->kind == Kind::Any)) return type->holder->set(address, source);
    if (!source || !type->holder || !type->Accepts(*source.type)) {
        throw std::invalid_argument(fmt::format("A value of type '{}' cannot be stored as '{}'.",
                                                source ? source.type->FullName() : "null", type->FullName()));
    }
    void* element = source.type->Cast(source.pointer.get(), type->Element());
    type->holder->set(address, {&type->Element(), std::shared_ptr<void>(source.pointer, element)});
}

bool Attributes::Has(const std::type_info& attributeType) const {
    return std::ranges::any_of(attributes, [&](const std::any& mark) { return mark.type() == attributeType; });
}

Value FieldInfo::In(Value object) const {
    auto* declarer = static_cast<std::byte*>(object.type->Cast(object.address, *declaringType));
    if (!declarer) throw std::invalid_argument(fmt::format("'{}' has no field '{}'.", object.type->FullName(), name));
    return {type, declarer + offset};
}

FieldInfo& FieldInfo::FormerName(std::string formerName) {
    formerNames.push_back(std::move(formerName));
    return *this;
}

void MethodInfo::Invoke(Value object, Value argument) const {
    void* target = object ? object.type->Cast(object.address, *declaringType) : nullptr;
    if (!isStatic && !target) {
        throw std::invalid_argument(fmt::format("'{}' must be called on a '{}'.", name, declaringType->FullName()));
    }
    if (parameter && (!argument || argument.type != parameter)) {
        throw std::invalid_argument(fmt::format("'{}' takes a '{}'.", name, parameter->FullName()));
    }
    call(target, argument.address);
}

std::string TypeInfo::FullName() const {
    if (StandsForItsElement(*this)) return Element().FullName();
    if (kind == Kind::Array) return fmt::format("{}[{}]", Element().FullName(), std::string(rank - 1, ','));
    if (arguments.empty()) return name;

    std::string text = fmt::format("{}`{}[", name, arguments.size());
    for (const TypeInfo* argument : arguments) text += fmt::format("[{}],", argument->QualifiedName());
    text.back() = ']';
    return text;
}

std::string TypeInfo::QualifiedName() const {
    return FullName() + ", " + ModuleOf(*this);
}

std::string_view TypeInfo::ShortName() const {
    if (StandsForItsElement(*this)) return Element().ShortName();
    return std::string_view(name).substr(name.find_last_of(".+") + 1);
}

bool TypeInfo::IsRegistered() const {
    if (name.empty() && (kind == Kind::Record || kind == Kind::Enum)) return false;
    return std::ranges::all_of(arguments, &TypeInfo::IsRegistered);
}

const TypeInfo& TypeInfo::Unwrapped() const {
    return kind == Kind::Pointer || kind == Kind::Optional ? Element() : *this;
}

bool TypeInfo::IsA(const TypeInfo& base) const {
    return this == &base || std::ranges::any_of(bases, [&](const Base& own) { return own.type->IsA(base); });
}

void* TypeInfo::Cast(void* object, const TypeInfo& base) const {
    if (this == &base) return object;
    for (const Base& own : bases) {
        if (void* found = own.type->Cast(own.upcast(object), base)) return found;
    }
    return nullptr;
}

bool TypeInfo::Accepts(const TypeInfo& source) const {
    if (kind == Kind::Any) return true;
    return kind == Kind::Pointer && &source != this ? source.IsA(Element())
                                                    : &source == this || &source == &Unwrapped();
}

Boxed TypeInfo::Create() const {
    if (!factory) throw std::invalid_argument(fmt::format("An object of type '{}' cannot be created.", FullName()));
    return {this, factory()};
}

FieldInfo& TypeInfo::AddField(std::string fieldName, const TypeInfo& type, std::ptrdiff_t offset) {
    return fields.emplace_back(FieldInfo{std::move(fieldName), &type, this, offset, {}, {}});
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all;
    all.reserve(fields.size());
    for (const FieldInfo& field : fields) all.push_back(&field);
    for (const Base& base : bases) {
        const std::vector<const FieldInfo*> inherited = base.type->AllFields();
        all.insert(all.end(), inherited.begin(), inherited.end());
    }
    return all;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    for (const Base& base : bases) {
        if (const FieldInfo* inherited = base.type->FindField(fieldName)) return inherited;
    }
    for (const FieldInfo& field : fields) {
        if (std::ranges::find(field.formerNames, fieldName) != field.formerNames.end()) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, const TypeInfo* parameter) const {
    for (const MethodInfo& method : methods) {
        if (method.name == methodName && method.parameter == parameter) return &method;
    }
    for (const Base& base : bases) {
        if (const MethodInfo* inherited = base.type->FindMethod(methodName, parameter)) return inherited;
    }
    return nullptr;
}

const TypeInfo::Enumerator* TypeInfo::FindEnumerator(std::string_view enumeratorName) const {
    const auto found = std::ranges::find(enumerators, enumeratorName, &Enumerator::name);
    return found == enumerators.end() ? nullptr : &*found;
}

const TypeInfo::Enumerator* TypeInfo::FindEnumerator(std::int64_t number) const {
    const auto found = std::ranges::find(enumerators, number, &Enumerator::number);
    return found == enumerators.end() ? nullptr : &*found;
}

}  // namespace engine
