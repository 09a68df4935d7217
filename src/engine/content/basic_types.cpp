/*
 * Describes the basic values, objects and components for reflection, and defines the short forms
 * in which content writes some of them. RegisterBasicTypes passes a describing function with each
 * type but Component. For vectors, rotations, colours and layer masks that function also installs
 * a reader, which turns a content node into the value. The readers build on one another through
 * As: a rotation is read as a Vec3, a list of channels as a Vec3 or Vec4, and each item of a mask
 * list as a mask. A node of the wrong form throws an error that names its place.
 */
#include "engine/content/basic_types.h"

#include <fmt/core.h>

#include "engine/content/assets.h"
#include "engine/content/content_node.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace engine {

namespace {

/// A list of numbers, or one number for all axes.
template <class Vector>
void ReadVector(Vector& vector, const ContentNode& node) {
    using Scalar = typename Vector::value_type;
    if (node.IsNumber()) {
        vector = Vector(node.As<Scalar>());
        return;
    }
    // Items refuses anything but a list, and the count must match exactly: two numbers for a Vec3
    // fail rather than leave z as it was.
    if (std::ssize(node.Items()) != Vector::length()) node.Fail(fmt::format("expected {} numbers", Vector::length()));
    for (int axis = 0; axis < Vector::length(); ++axis) vector[axis] = node.Items()[axis].As<Scalar>();
}

template <class Vector>
void DescribeAxes(Type<Vector>& type) {
    type.Field("x", &Vector::x);
    type.Field("y", &Vector::y);
    // The test must be made at compile time, since a Vec2 has no member z that could be named.
    if constexpr (Vector::length() > 2) type.Field("z", &Vector::z);
    if constexpr (Vector::length() > 3) type.Field("w", &Vector::w);
}

template <class Vector>
void DescribeVector(Type<Vector>& type) {
    DescribeAxes(type);
    // The reader gives the type its form as a list or a single number; ContentNode::ReadFields
    // passes over it and goes by the named axes.
    type.ReadsContentWith(&ReadVector<Vector>);
}

void DescribeRotation(Type<Quat>& type) {
    DescribeAxes(type);
    // The fields are the four parts of the quaternion, but content writes three Euler angles. As
    // they are read as a Vec3, a single number stands for all three.
    type.ReadsContentWith([](Quat& rotation, const ContentNode& node) { rotation = FromEuler(node.As<Vec3>()); });
}

void ReadColor(Color& color, const ContentNode& node) {
    if (node.IsList()) {
        // Three channels get an alpha of 1, so [1, 0, 0] is an opaque red. Any other count goes to
        // the reader of Vec4, which refuses all but four.
        const Vec4 channels = node.Items().size() == 3 ? Vec4(node.As<Vec3>(), 1) : node.As<Vec4>();
        color = {channels.x, channels.y, channels.z, channels.w};
        return;
    }
    // A text with "#" is taken as it stands and does not need the palette. The text of a palette
    // entry goes straight to Parse, so one entry cannot name another.
    const ContentNode* named =
        node.Text().starts_with('#') ? nullptr : ContentNode::Load("palette.json").Find(node.Text());
    const std::optional<Color> parsed = Color::Parse((named ? *named : node).Text());
    // A name that the palette lacks was parsed as its own text. The error points to the node that
    // used the colour, even when the palette's entry is at fault.
    if (!parsed)
        node.Fail(
            fmt::format("\"{}\" is no colour; write \"#rrggbb\", \"#rrggbbaa\" or a name of the palette", node.Text()));
    color = *parsed;
}

void DescribeColor(Type<Color>& type) {
    type.Field("r", &Color::r);
    type.Field("g", &Color::g);
    type.Field("b", &Color::b);
    type.Field("a", &Color::a);
    type.ReadsContentWith(&ReadColor);
}

template <class Box>
void DescribeCorners(Type<Box>& type) {
    type.Field("min", &Box::min);
    type.Field("max", &Box::max);
}

void ReadLayerMask(LayerMask& mask, const ContentNode& node) {
    // The items of a list are joined to the mask, so what the target held before must go first. An
    // empty list leaves the default mask.
    mask = {};
    if (node.IsList()) {
        // Each item comes back through this function, so a list may hold layer names, "Everything"
        // or further lists.
        for (const ContentNode& item : node.Items()) mask = mask | item.As<LayerMask>();
    } else if (node.Text() == "Everything") {
        mask = LayerMask::Everything();
    } else {
        mask = LayerMask::Of(Layers::Read(node));
    }
}

void DescribeLayerMask(Type<LayerMask>& type) {
    type.Field("bits", &LayerMask::bits);
    type.ReadsContentWith(&ReadLayerMask);
}

void DescribeObject(Type<Object>& type) {
    type.Method("SetActive", &Object::SetActive);
    type.Method("SetLocalPosition", &Object::SetLocalPosition);
    type.Method("SetLocalRotation", &Object::SetLocalRotation);
    type.Method("SetLocalScale", &Object::SetLocalScale);
    type.Method("Destroy", &Object::Destroy);
}

}  // namespace

void RegisterBasicTypes() {
    TypeModule types("Engine");
    types.Add<Vec2>("Engine.Vec2", &DescribeVector<Vec2>);
    types.Add<Vec3>("Engine.Vec3", &DescribeVector<Vec3>);
    types.Add<Vec4>("Engine.Vec4", &DescribeVector<Vec4>);
    types.Add<Int2>("Engine.Int2", &DescribeVector<Int2>);
    types.Add<Quat>("Engine.Quat", &DescribeRotation);
    types.Add<Color>("Engine.Color", &DescribeColor);
    types.Add<Rect>("Engine.Rect", &DescribeCorners<Rect>);
    types.Add<Bounds>("Engine.Bounds", &DescribeCorners<Bounds>);
    types.Add<LayerMask>("Engine.LayerMask", &DescribeLayerMask);
    types.Add<Object>("Engine.Object", &DescribeObject);
    types.Add<Component>("Engine.Component");
    // The path is not described as a field; Assets::Load sets it.
    types.Add<Asset>("Engine.Asset", [](Type<Asset>& type) { type.Abstract(); });
}

}  // namespace engine
