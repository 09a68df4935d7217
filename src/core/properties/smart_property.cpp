#include "core/properties/smart_property.h"

#include "core/json/json_scalars.h"

namespace Halvenir {

template class SmartProperty<bool>;
template class SmartProperty<int>;
template class SmartProperty<std::string>;

void ISmartProperty::Describe(engine::Type<ISmartProperty>& type) {
    type.Interface().FormerName("Halvenir.Data.ISmartProperty");
}

const engine::TypeInfo* ISmartProperty::TypeFor(const engine::TypeInfo& valueType) {
    for (const engine::TypeInfo* type : engine::Types::All()) {
        if (type->name == GenericName && &type->Element().Unwrapped() == &valueType.Unwrapped()) return type;
    }
    return nullptr;
}

std::string ISmartProperty::ToString() const {
    return Serialization::Json::ObjectValueToString(UntypedValue().View());
}

engine::Boxed ISmartProperty::CopyOf(engine::Value value) {
    if (value.type->holder && value.type->kind != engine::Kind::Optional) return value.type->holder->get(value.address);
    const engine::Value held = value.Unwrap();
    if (!held) return {};
    engine::Boxed copy = held.type->Create();
    held.type->copy(copy.pointer.get(), held.address);
    return copy;
}

}  // namespace Halvenir
