#pragma once

#include <algorithm>

#include "engine/math/color.h"
#include "engine/scene/scenes.h"

namespace engine {
class Animator;
class Body;
class Camera;
class Graphic;
class MeshRenderer;
class Texture;
struct Contact;
}  // namespace engine

/// Small operations on objects, bodies, vectors and lists that the game's components share.
namespace ExtensionMethods {

/// Every `T` on the active objects of the active scene.
template <class T>
std::vector<engine::Ref<T>> Find() {
    std::vector<engine::Ref<T>> found;
    for (const auto& root : engine::Scenes::Active()->RootList()) {
        if (root->IsActive()) std::ranges::copy(root->GetAllInChildren<T>(), std::back_inserter(found));
    }
    return found;
}

/// Every `T` on the roots of a scene.
template <class T>
std::vector<engine::Ref<T>> FindOnTop(engine::Ref<engine::Scene> scene = engine::Scenes::Active()) {
    std::vector<engine::Ref<T>> found;
    for (const auto& root : scene->RootList()) std::ranges::copy(root->GetAll<T>(), std::back_inserter(found));
    return found;
}

template <class T>
std::vector<engine::Ref<T>> FindOnTopMultiScenes() {
    std::vector<engine::Ref<T>> found;
    for (const auto& scene : engine::Scenes::All()) std::ranges::copy(FindOnTop<T>(scene), std::back_inserter(found));
    return found;
}

/// The earlier of two that are equally near; empty for an empty list.
engine::Ref<engine::Object> GetClosest(const engine::Object& object, std::span<const engine::Ref<engine::Object>> list);
bool IsObjectVisible(const engine::Camera& camera, const engine::MeshRenderer& renderer);
bool CompareLayer(const engine::Object& object, int layerID);
bool CompareLayer(const engine::Component& collider, int layerID);
bool CompareLayer(const engine::Contact& contact, int layerID);

bool CurrentStateIsTag(const engine::Animator& animator, int hash);
bool NextStateIsTag(const engine::Animator& animator, int hash);
bool CurrentOrNextStateIsTag(const engine::Animator& animator, int hash);

void SetNewPosRotScale(engine::Object& object, const engine::Object& from);
/// Turns it about the vertical to face the point.
void LookAtY(engine::Object& object, const engine::Vec3& point);
/// Stops the body. A center of mass that was set is lost.
void Reset(engine::Body& body);
/// The same after setting the two switches and taking away the drag.
void Reset(engine::Body& body, bool isKinematic, bool useGravity = true);

inline engine::Vec3 ZeroX(const engine::Vec3& vector) {
    return {0, vector.y, vector.z};
}
inline engine::Vec3 ZeroY(const engine::Vec3& vector) {
    return {vector.x, 0, vector.z};
}
inline engine::Vec3 ZeroZ(const engine::Vec3& vector) {
    return {vector.x, vector.y, 0};
}

/// Rounds half to even, and never to less than one place.
float RoundToDecimalPlace(float number, int decimalPlace);
engine::Vec3 RoundToDecimalPlace(const engine::Vec3& vector, int decimalPlace);

/// The upper bound is inside, the lower is not.
constexpr bool IsBetween(float testValue, float minValue, float maxValue) {
    return minValue < testValue && testValue <= maxValue;
}

/// Whether the target lies more than 30 degrees off the owner's nose.
bool TargetIsInBack(const engine::Object& owner, const engine::Object& target);
/// Whether the target lies more than 30 degrees off the owner's tail.
bool TargetIsInBack2(const engine::Object& owner, const engine::Object& target);
/// A test in the xy plane, in which the looker faces along its own y axis.
bool IsLookingAtObject(const engine::Object& looker, const engine::Vec3& targetPos, float fovAngle);
/// Logs the answer.
void TargetIsFront(const engine::Object& object, const engine::Object& target);

engine::Graphic& ChangeAlpha(engine::Graphic& graphic, float newAlpha);
std::shared_ptr<engine::Texture> CreateSolidTexture2D(const engine::Color& color);
/// Takes the value off the end, once.
std::string TrimEnd(std::string_view source, std::string_view value);

/// Moves an item in front of the one that is at `newIndex` now. Throws for an index outside the list.
template <class T>
void Move(std::vector<T>& list, std::size_t oldIndex, std::size_t newIndex) {
    if (oldIndex >= list.size() || newIndex > list.size()) throw std::out_of_range("The index is outside the list.");
    const auto item = list.begin() + oldIndex;
    const auto place = list.begin() + newIndex;
    if (place < item) std::rotate(place, item, item + 1);
    if (place > item) std::rotate(item, item + 1, place);
}

/// Does nothing for an item that is not in the list.
template <class T>
void MoveItem(std::vector<T>& list, const T& item, std::size_t newIndex) {
    const auto found = std::ranges::find(list, item);
    if (found != list.end()) Move(list, found - list.begin(), newIndex);
}

template <class T>
void MoveItemAtIndexToFront(std::vector<T>& list, std::size_t index) {
    Move(list, index, 0);
}

template <class T>
void MoveToEnd(std::vector<T>& list, std::size_t index) {
    Move(list, index, list.size());
}

template <class T>
void MoveFirstToEnd(std::vector<T>& list) {
    MoveToEnd(list, 0);
}

}  // namespace ExtensionMethods
