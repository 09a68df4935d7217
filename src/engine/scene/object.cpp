/*
 * Holds an object's place in the tree and its pose, and passes messages to its components. The
 * local pose is what is stored; the world pose is derived from the parent's on demand and kept
 * until `MarkMoved` makes it stale. The pose setters end in a local write, which first marks the
 * whole subtree and then tells the components that watch transforms. A new parent, switch or layer
 * is stored before `Lifecycle` is told, since the hooks it calls may read the tree or change it
 * again.
 */
#include "engine/scene/object.h"

#include <array>
#include <bit>
#include <cstdint>

#include <glm/matrix.hpp>

#include "engine/runtime/log.h"
#include "engine/scene/layers.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"
#include "engine/scene/trees.h"

namespace engine {

namespace {

/// Divides by a scale, in which an axis of 0 gives 0.
Vec3 Unscale(const Vec3& vector, const Vec3& scale) {
    // For an object scaled flat, 6 / 0 would be infinite and the pose setters would refuse it; 0
    // lets the other axes go on.
    const auto divide = [](float value, float by) { return by == 0 ? 0 : value / by; };
    return {divide(vector.x, scale.x), divide(vector.y, scale.y), divide(vector.z, scale.z)};
}

}  // namespace

Ref<Object> Object::Create(std::string name, Ref<Object> parent) {
    std::unique_ptr<Object> made = Trees::NewObject(std::move(name));
    Object& object =
        parent ? Trees::Attach(std::move(made), *parent) : Trees::Attach(std::move(made), *Scenes::Active());
    Lifecycle::UpdateActivity(object);
    return &object;
}

Object::~Object() = default;

std::string Object::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

void Object::SetLayer(int newLayer) {
    if (newLayer < 0 || newLayer >= Layers::Count) return Log::Error("\"{}\" cannot be on layer {}.", name, newLayer);
    if (std::exchange(layer, newLayer) != newLayer) Lifecycle::RaiseLayerChanged(*this);
}

void Object::SetActive(bool newActive) {
    if (std::exchange(active, newActive) != newActive) Lifecycle::UpdateActivity(*this);
}

void Object::Destroy() {
    Lifecycle::Doom(*this);
}

void Object::DestroyNow() {
    Lifecycle::DestroyNow(*this);
}

Ref<Object> Object::Root() {
    return parent ? parent->Root() : this;
}

void Object::SetParent(Ref<Object> newParent, Keep keep) {
    if (newParent == parent || dying) return;
    // A tree inside itself would be a ring, and walks up the parents such as `Path` would not end.
    if (newParent && newParent->IsInside(*this)) return Log::Error("\"{}\" cannot be put inside itself.", name);

    // Read before the move, while the old parent still counts. It also leaves this object's world
    // pose fresh, so that `MarkMoved` below walks the tree instead of stopping at once.
    const WorldPose before = World();
    if (newParent) {
        Trees::Attach(Trees::Detach(*this), *newParent);
    } else {
        Trees::Attach(Trees::Detach(*this), *scene);
    }
    if (keep == Keep::WorldPose) {
        // Finds the local values that give the old world pose under the new parent: a world scale
        // of 6 below a parent's 2 becomes 3. The fields are written directly, since the setters
        // would tell watchers before the parent hooks.
        const Vec3 position(before.matrix[3]);
        localPosition = parent ? parent->PointToLocal(position) : position;
        localRotation = parent ? Inverse(parent->Rotation()) * before.rotation : before.rotation;
        localScale = parent ? Unscale(before.scale, parent->WorldScale()) : before.scale;
    }
    // The parent hooks come first, so that the watchers of transforms know where they are.
    const bool isWatched = MarkMoved();
    Lifecycle::RaiseParentChanged(*this);
    if (isWatched) NotifyMoved(*this);
    Lifecycle::UpdateActivity(*this);
}

bool Object::IsInside(const Object& ancestor) const {
    return this == &ancestor || (parent && parent->IsInside(ancestor));
}

Ref<Object> Object::Child(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range(fmt::format("\"{}\" has no child {}.", name, index));
    return children[index].get();
}

std::vector<Ref<Object>> Object::Children() const {
    std::vector<Ref<Object>> list;
    list.reserve(children.size());
    for (const auto& child : children) list.push_back(child.get());
    return list;
}

std::vector<std::unique_ptr<Object>>& Object::Siblings() const {
    if (!parent && !scene) throw std::logic_error(fmt::format("\"{}\" is a template: instantiate it first.", name));
    return parent ? parent->children : scene->roots;
}

int Object::SiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Object>::get) - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
    if (dying) return;
    auto& siblings = Siblings();
    const auto from = siblings.begin() + SiblingIndex();
    const auto to = siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    // Rotating moves one element and shifts those between: in A B C D, A to 2 gives B C A D, and D
    // to 1 gives A D B C.
    if (from < to) {
        std::rotate(from, from + 1, to + 1);
    } else {
        std::rotate(to, from, from + 1);
    }
    ++hierarchyVersion;
}

Ref<Object> Object::Find(std::string_view path) {
    if (path.empty()) return this;
    const std::string_view step = path.substr(0, path.find('/'));
    // "Arm/Hand" splits into "Arm" and "Hand". The last step has no slash after it, so `min` keeps
    // the start within the path and the rest is empty, which ends the search at that object.
    const std::string_view rest = path.substr(std::min(step.size() + 1, path.size()));
    if (step == ".") return Find(rest);
    if (step == "..") return parent ? parent->Find(rest) : nullptr;
    for (const auto& child : children) {
        // The first child of that name decides; a later one of the same name is not tried.
        if (child->name == step) return child->Find(rest);
    }
    return nullptr;
}

namespace {

/// Equal to the bit, so that a zero keeps its sign.
template <class Value>
bool IsSameBits(const Value& first, const Value& second) {
    for (typename Value::length_type index = 0; index < Value::length(); ++index) {
        if (std::bit_cast<std::uint32_t>(first[index]) != std::bit_cast<std::uint32_t>(second[index])) return false;
    }
    return true;
}

}  // namespace

void Object::SetLocalPosition(const Vec3& position) {
    SetLocalPose(position, localRotation);
}

void Object::SetLocalRotation(const Quat& rotation) {
    SetLocalPose(localPosition, rotation);
}

void Object::SetLocalScale(const Vec3& scale) {
    if (!IsFinite(scale)) return Log::Error("The scale of \"{}\" must be finite.", name);
    localScale = scale;
    Moved();
}

void Object::SetLocalPose(const Vec3& position, const Quat& rotation) {
    WriteLocalPose(position, rotation, Writes::All);
}

void Object::WriteLocalPose(const Vec3& position, const Quat& rotation, Writes told) {
    // One NaN or infinite part makes the sum non-finite, so a single test covers all four.
    if (!IsFinite(position) || !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w)) {
        return Log::Error("The pose of \"{}\" must be finite.", name);
    }
    // An unchanged rotation is not normalized again, as rounding could alter its last bits and
    // make the comparison below see a change.
    const Quat kept = rotation != localRotation ? Normalize(rotation) : localRotation;
    // A write that changes nothing, as of a body at rest, tells no watcher and leaves the world matrices as they are.
    if (IsSameBits(position, localPosition) && IsSameBits(kept, localRotation)) return;
    localPosition = position;
    localRotation = kept;
    Moved(told);
}

void Object::SetPosition(const Vec3& position) {
    SetLocalPosition(parent ? parent->PointToLocal(position) : position);
}

void Object::SetRotation(const Quat& rotation) {
    // The world rotation is the parent's times the local one, so the parent's inverse on the left
    // gives the local one.
    SetLocalRotation(parent ? Inverse(parent->Rotation()) * rotation : rotation);
}

void Object::SetPose(const Vec3& position, const Quat& rotation) {
    WritePose(position, rotation, Writes::All);
}

void Object::ShowSimulatedPose(const Vec3& position, const Quat& rotation) {
    WritePose(position, rotation, Writes::ButSimulated);
}

void Object::WritePose(const Vec3& position, const Quat& rotation, Writes told) {
    if (!parent) return WriteLocalPose(position, rotation, told);
    WriteLocalPose(parent->PointToLocal(position), Inverse(parent->Rotation()) * rotation, told);
}

void Object::LookAt(const Vec3& point, const Vec3& up) {
    const Vec3 direction = Normalize(point - Position());
    if (direction != Vec3()) SetRotation(LookRotation(direction, up));
}

void Object::Rotate(const Vec3& eulerDegrees) {
    // Multiplied on the right, the turn is about the object's own axes, not the parent's.
    SetLocalRotation(localRotation * FromEuler(eulerDegrees));
}

Vec3 Object::PointToLocal(const Vec3& point) const {
    const Vec3 inParent = parent ? parent->PointToLocal(point) : point;
    // Undoes position, rotation and scale in that order: at position 10 with scale 2 and no
    // rotation, 16 becomes 6 and then 3.
    return Unscale(Inverse(localRotation) * (inParent - localPosition), localScale);
}

void Object::RefreshWorld() const {
    world = {Compose(localPosition, localRotation, localScale), localRotation, localScale};
    if (parent) {
        const WorldPose& above = parent->World();
        // Scales multiply axis by axis, without regard to rotation: 2 above and 3 here give 6.
        world = {above.matrix * world.matrix, above.rotation * localRotation, above.scale * localScale};
    }
    worldIsStale = false;
}

// A stale pose is worked out without storing it, so the object stays stale and later moves need
// not mark its tree again.
std::pair<Vec3, Quat> Object::PositionAndRotation() const {
    if (!worldIsStale) return {Position(), Rotation()};
    if (!parent) return {localPosition, localRotation};
    // The last column of the product in `RefreshWorld`, added up in the same order.
    const WorldPose& above = parent->World();
    const Mat4& matrix = above.matrix;
    const Vec4 position =
        matrix[0] * localPosition.x + matrix[1] * localPosition.y + matrix[2] * localPosition.z + matrix[3] * 1.0f;
    return {Vec3(position), above.rotation * localRotation};
}

void Object::Moved(Writes told) {
    // The whole tree is marked before the first watcher can read a pose.
    if (MarkMoved()) NotifyMoved(*this, told);
}

bool Object::MarkMoved() {
    // Reading a pose reads its parent's first, so a stale object has a stale tree, marked since it was last read.
    if (worldIsStale) return treeIsWatched;
    worldIsStale = true;
    ++transformVersion;
    // Counted afresh on each marking, so a branch whose watchers are gone drops out.
    treeIsWatched = hasTransformWatcher;
    // `|=` calls every child, where `||` would stop at the first watched one and leave the rest
    // unmarked.
    for (const auto& child : children) treeIsWatched |= child->MarkMoved();
    return treeIsWatched;
}

void Object::NoteWatchedTree() {
    // In a stale tree `MarkMoved` only returns the stored flag, so a new watcher has to be noted
    // up to the root at once.
    for (Object* object = this; object; object = object->parent) object->treeIsWatched = true;
}

void Object::NotifyMoved(Object& moved, Writes told) {
    const bool hearsAll = told == Writes::All;
    // After a write of a simulated pose, only those components of this object that asked for such
    // poses are told.
    if (hearsAll ? hasTransformWatcher : hearsSimulatedPoses) {
        for (const auto& component : components) {
            if (component->watchesTransform && (hearsAll || component->hearsSimulatedPoses)) {
                Lifecycle::RaiseTransformChanged(*component, moved);
            }
        }
    }
    for (const auto& child : children) {
        if (child->treeIsWatched) child->NotifyMoved(moved);
    }
}

Ref<Component> Object::Add(const TypeInfo& type) {
    const std::shared_ptr<Component> component = Trees::NewComponent(type);
    Adopt(component);
    return component.get();
}

void Object::Adopt(const std::shared_ptr<Component>& component) {
    Trees::Attach(component, *this);
    Lifecycle::Introduce(*component);
}

bool Object::Send(std::string_view method, Value argument) {
    // The receivers are found before the first is called, since a call may add or destroy components. Most objects
    // have few, so the list lives on the stack.
    struct Receiver {
        Ref<Component> component;
        const MethodInfo* method;
    };
    constexpr std::size_t Inline = 8;
    std::array<Receiver, Inline> nearby;
    std::vector<Receiver> more;
    std::size_t count = 0;
    for (const auto& component : components) {
        const TypeInfo* type = Types::Find(typeid(*component));
        if (!type) continue;
        const MethodInfo* found = type->FindMethod(method, argument.type);
        // A method found for the argument's own type wins; otherwise one looked up without an
        // argument type is taken.
        if (!found) found = type->FindMethod(method, nullptr);
        if (!found) continue;
        if (count < Inline) {
            nearby[count] = {component.get(), found};
        } else {
            more.push_back({component.get(), found});
        }
        ++count;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const Receiver& receiver = index < Inline ? nearby[index] : more[index - Inline];
        // Null when an earlier receiver's method destroyed this one.
        const Component* target = receiver.component.Get();
        if (!target) continue;
        try {
            receiver.method->Invoke(ValueOf(*target), argument);
        } catch (...) {
            Log::Exception(std::current_exception(), Path());
        }
    }
    // True as soon as a component had the method, even if the call threw or its component was gone
    // by then.
    return count > 0;
}

}  // namespace engine
