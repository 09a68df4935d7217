/*
 * Answers questions about where objects are, what layer or animation tag they carry and whether
 * they are seen, and makes small changes to the objects it is handed. Nothing is kept between
 * calls. Overloads narrow down to one that does the work: a contact is tested through its
 * collider, and a collider through its owner.
 */
#include "game/flow/helpers/extension_methods.h"

#include "core/log.h"
#include "engine/animation/animator.h"
#include "engine/canvas/graphic.h"
#include "engine/physics/body.h"
#include "engine/physics/contact.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using engine::Object;
using engine::Vec3;

namespace ExtensionMethods {

namespace {

/// Degrees to either side of a direction that count as lying in it.
constexpr float ConeAngle = 30;

}  // namespace

engine::Ref<Object> GetClosest(const Object& object, std::span<const engine::Ref<Object>> list) {
    // Squared distances sort in the same order as distances and save the square root. Each entry
    // is dereferenced, so the list must hold no empty reference, and the object itself, if listed,
    // wins with a distance of 0.
    const auto closest = std::ranges::min_element(list, {}, [&](const engine::Ref<Object>& other) {
        return engine::LengthSquared(other->Position() - object.Position());
    });
    return closest == list.end() ? nullptr : *closest;
}

bool IsObjectVisible(const engine::Camera& camera, const engine::MeshRenderer& renderer) {
    // The test is of the bounding box alone, so an object hidden behind another still counts as
    // visible.
    return camera.ViewFrustum().Intersects(renderer.WorldBounds());
}

bool CompareLayer(const Object& object, int layerID) {
    return object.Layer() == layerID;
}

bool CompareLayer(const engine::Component& collider, int layerID) {
    return CompareLayer(collider.Owner(), layerID);
}

bool CompareLayer(const engine::Contact& contact, int layerID) {
    return CompareLayer(*contact.other, layerID);
}

bool CurrentStateIsTag(const engine::Animator& animator, int hash) {
    return animator.CurrentTag() == hash;
}

bool NextStateIsTag(const engine::Animator& animator, int hash) {
    return animator.NextTag() == hash;
}

bool CurrentOrNextStateIsTag(const engine::Animator& animator, int hash) {
    // During a transition this holds both on the way into a tagged state and on the way out of it.
    return CurrentStateIsTag(animator, hash) || NextStateIsTag(animator, hash);
}

void SetNewPosRotScale(Object& object, const Object& from) {
    object.SetPose(from.Position(), from.Rotation());
    // The scale is the local one, so under parents of different scale the two objects differ in
    // size.
    object.SetLocalScale(from.LocalScale());
}

void LookAtY(Object& object, const Vec3& point) {
    object.SetRotation(engine::LookRotation(ZeroY(point - object.Position())));
}

void Reset(engine::Body& body) {
    body.SetVelocity({});
    body.SetAngularVelocity({});
    body.ResetCenterOfMass();
}

void Reset(engine::Body& body, bool isKinematic, bool useGravity) {
    // A caller that passes only the kinematic switch also turns gravity on, by the default
    // argument.
    body.SetKinematic(isKinematic);
    body.SetUseGravity(useGravity);
    body.SetDrag(0);
    Reset(body);
}

float RoundToDecimalPlace(float number, int decimalPlace) {
    // A place of 0 or less counts as 1. With one place, 0.25 becomes 2.5, rounds to the even 2 and
    // gives 0.2.
    const float multiplier = std::pow(10.0f, static_cast<float>(std::max(decimalPlace, 1)));
    return engine::Round(number * multiplier) / multiplier;
}

Vec3 RoundToDecimalPlace(const Vec3& vector, int decimalPlace) {
    return {RoundToDecimalPlace(vector.x, decimalPlace), RoundToDecimalPlace(vector.y, decimalPlace),
            RoundToDecimalPlace(vector.z, decimalPlace)};
}

bool TargetIsInBack(const Object& owner, const Object& target) {
    return engine::Angle(owner.Forward(), target.Position() - owner.Position()) > ConeAngle;
}

bool TargetIsInBack2(const Object& owner, const Object& target) {
    // The difference is taken from target to owner, so a target dead astern gives 0 degrees and
    // false, and one dead ahead gives 180 and true.
    return engine::Angle(owner.Forward(), owner.Position() - target.Position()) > ConeAngle;
}

bool IsLookingAtObject(const Object& looker, const Vec3& targetPos, float fovAngle) {
    const Vec3 way = targetPos - looker.Position();
    // atan2 measures from the x axis, and the 90 degrees turn that into a measure from the y axis.
    // A target straight above gives 90 - 90 = 0, which matches an unrotated looker.
    const float bearing = engine::ToDegrees(std::atan2(way.y, way.x)) - 90;
    // DeltaAngle takes the short way round, so 350 and -10 agree. The field of view is the full
    // width, half to each side.
    return std::abs(engine::DeltaAngle(engine::ToEuler(looker.Rotation()).z, bearing)) <= fovAngle / 2;
}

void TargetIsFront(const Object& object, const Object& target) {
    // This covers the whole half space ahead, not the 30 degree cone. A target exactly abeam gives
    // 0 and is not in front.
    const bool isInFront = engine::Dot(target.Position() - object.Position(), object.Forward()) > 0;
    Halvenir::Log::Info(isInFront ? "Target is in front of this game object."
                                  : "Target is not in front of this game object.");
}

engine::Graphic& ChangeAlpha(engine::Graphic& graphic, float newAlpha) {
    graphic.SetAlpha(newAlpha);
    return graphic;
}

std::shared_ptr<engine::Texture> CreateSolidTexture2D(const engine::Color& color) {
    return std::make_shared<engine::Texture>(engine::Bitmap(1, 1, color));
}

std::string TrimEnd(std::string_view source, std::string_view value) {
    if (source.ends_with(value)) source.remove_suffix(value.size());
    return std::string(source);
}

}  // namespace ExtensionMethods
