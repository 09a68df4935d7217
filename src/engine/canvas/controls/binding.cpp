/*
 * Turns method names written in content into calls on live objects. Reading keeps an argument as
 * text, because the type it must become is known only once `Call` has found the method.
 * `Binding::Invoke` picks the objects to ask, `CallOnObject` asks the components before the object
 * itself, and `Bindings::Invoke` runs a whole list.
 */
#include "engine/canvas/controls/binding.h"

#include "engine/content/content_node.h"
#include "engine/runtime/log.h"

namespace engine {
namespace {

// Brings a bool, number or text to one textual form, which `ReadArgument` later parses for the
// parameter's type.
std::string ArgumentText(const ContentNode& node) {
    if (node.IsBool()) return node.Bool() ? "true" : "false";
    return node.IsNumber() ? fmt::format("{}", node.Number()) : node.Text();
}

void ReadBinding(Binding& binding, const ContentNode& node) {
    binding.place = node.Place();
    // The short form is the method name alone; in the long form `method` is read here, so the loop
    // below merely lets that key pass.
    binding.method = node.IsText() ? node.Text() : node.At("method").Text();
    if (node.IsText()) return;
    for (const ContentNode& member : node.Members()) {
        if (member.Key() == "target") {
            member.ReadInto(ValueOf(binding.target));
        } else if (member.Key() == "argument") {
            binding.argument = ArgumentText(member);
        } else if (member.Key() != "method") {
            member.Fail("a call has only a \"target\", a \"method\" and an \"argument\"");
        }
    }
}

void ReadBindings(Bindings& bindings, const ContentNode& node) {
    if (node.IsList()) return node.ReadInto(ValueOf(bindings.calls));
    // Null means no calls, and a single call stands without a list around it.
    bindings.calls.resize(node.IsNull() ? 0 : 1);
    if (!node.IsNull()) ReadBinding(bindings.calls.front(), node);
}

Boxed ReadArgument(const Binding& binding, const TypeInfo& type) {
    if (type.kind == Kind::String) return Box(*binding.argument);
    Boxed argument = type.Create();
    // Content writes enum values as quoted text, so the quotes that reading took off are put back:
    // Both becomes "Both", while 0.5 or true parses as it stands. A string parameter needs no
    // parsing and was served above.
    const std::string text = type.kind == Kind::Enum ? '"' + *binding.argument + '"' : *binding.argument;
    ContentNode::Parse(text, binding.place).ReadInto(argument.View());
    return argument;
}

/// The method of that name that takes any one argument.
const MethodInfo* FindWithParameter(const TypeInfo& type, std::string_view name) {
    // The type's own methods come before inherited ones, and the bases are searched depth first in
    // their order.
    for (const MethodInfo& method : type.methods) {
        if (method.name == name && method.parameter) return &method;
    }
    for (const TypeInfo::Base& base : type.bases) {
        if (const MethodInfo* inherited = FindWithParameter(*base.type, name)) return inherited;
    }
    return nullptr;
}

bool Call(const Binding& binding, Tracked& receiver, Value passed) {
    const TypeInfo* type = Types::Find(typeid(receiver));
    if (!type) return false;
    const MethodInfo* method =
        binding.argument ? FindWithParameter(*type, binding.method) : type->FindMethod(binding.method, passed.type);
    // With no written argument, a method that takes the passed value is preferred, and one without
    // a parameter is the fallback. A written argument has no such fallback, since it would be
    // lost.
    if (!method && !binding.argument) method = type->FindMethod(binding.method, nullptr);
    if (!method) return false;
    const Boxed written = binding.argument ? ReadArgument(binding, *method->parameter) : Boxed();
    // The written argument wins over the passed value, which is handed on only to a method with a
    // parameter.
    method->Invoke(ValueOf(receiver), written ? written.View() : method->parameter ? passed : Value());
    return true;
}

bool CallOnObject(const Binding& binding, Object& object, Value passed) {
    for (const auto& component : object.ComponentList()) {
        if (Call(binding, *component, passed)) return true;
    }
    return Call(binding, object, passed);
}

}  // namespace

void Binding::Describe(Type<Binding>& type) {
    type.Field("target", &Binding::target);
    type.Field("method", &Binding::method);
    type.Field("argument", &Binding::argument);
    type.Field("place", &Binding::place);
    type.ReadsContentWith(&ReadBinding);
}

void Binding::Invoke(Object& sender, Value passed) const {
    // An empty handle means that no target was set, so the search climbs from the sender and stops
    // at the first object that answers. A handle that is set but whose target is gone drops the
    // call quietly, without an error.
    if (target.GetHandle().IsEmpty()) {
        for (Ref<Object> object = &sender; object; object = object->Parent()) {
            if (CallOnObject(*this, *object, passed)) return;
        }
    } else if (!target || CallOnObject(*this, *target, passed)) {
        return;
    }
    throw ContentError(fmt::format("{}: nothing has a method \"{}\" that can be called this way", place, method));
}

void Bindings::Describe(Type<Bindings>& type) {
    type.Field("calls", &Bindings::calls);
    type.ReadsContentWith(&ReadBindings);
}

void Bindings::Invoke(Object& sender, Value passed) const {
    for (const Binding& call : calls) Contain(sender.Name(), [&] { call.Invoke(sender, passed); });
}

}  // namespace engine
