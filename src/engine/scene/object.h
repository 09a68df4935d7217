#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/vector.h"
#include "engine/reflection/type_of.h"
#include "engine/runtime/ref.h"

namespace engine {

class Component;
class Scene;

/// Whether a search through the hierarchy sees inactive objects.
enum class Inactive { Skip, Include };

/// Which pose an object holds on to when it gets another parent.
enum class Keep { WorldPose, LocalPose };

/// The writes of its own object's transform that a watcher hears of. The simulation's own components need not hear of
/// the poses that it writes back.
enum class Writes { All, ButSimulated };

/// A named place in a scene: a transform, ordered children, and the components that give it behaviour.
class Object final : public Tracked {
public:
    /// A new active object below `parent`, or at the root of the active scene.
    static Ref<Object> Create(std::string name, Ref<Object> parent = nullptr);
    ~Object() override;

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    /// The names from the root down, joined by "/".
    std::string Path() const;
    const std::string& Tag() const { return tag; }
    bool HasTag(std::string_view other) const { return tag == other; }
    void SetTag(std::string newTag) { tag = std::move(newTag); }
    int Layer() const { return layer; }
    void SetLayer(int newLayer);
    /// Null for the objects of a template, which are never active.
    Scene* GetScene() const { return scene; }

    /// Its own switch, whatever its ancestors say.
    bool IsActive() const { return active; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    /// Runs the creation, enable and disable hooks before it returns.
    void SetActive(bool newActive);

    /// Destroys it, with its children and components, at the frame's end.
    void Destroy();
    /// Destroys it inside this call. Its memory stays until the frame's end, so a running hook can return safely.
    void DestroyNow();

    Ref<Object> Parent() const { return parent; }
    Ref<Object> Root();
    /// Null makes it a root of its scene.
    void SetParent(Ref<Object> newParent, Keep keep = Keep::WorldPose);
    /// True for the object itself too.
    bool IsInside(const Object& ancestor) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// Throws when there is no such child.
    Ref<Object> Child(int index) const;
    /// A copy of the list, safe to walk while the hierarchy changes.
    std::vector<Ref<Object>> Children() const;
    /// The list itself, for walks that change nothing.
    std::span<const std::unique_ptr<Object>> ChildList() const { return children; }
    int SiblingIndex() const;
    /// The index is clamped.
    void SetSiblingIndex(int index);
    /// Follows names separated by "/", with "." and ".."; empty when there is no such object.
    Ref<Object> Find(std::string_view path);
    /// Goes up whenever an object is added, removed, moved in the hierarchy or switched, in any scene.
    static std::uint64_t HierarchyVersion() { return hierarchyVersion; }

    const Vec3& LocalPosition() const { return localPosition; }
    const Quat& LocalRotation() const { return localRotation; }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    void SetLocalPose(const Vec3& position, const Quat& rotation);

    Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
    const Quat& Rotation() const { return World().rotation; }
    /// Exact unless a rotated child sits below an unevenly scaled parent.
    const Vec3& WorldScale() const { return World().scale; }
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    void SetPose(const Vec3& position, const Quat& rotation);
    /// The same, for a pose that the simulation worked out: the watchers on this object that hear
    /// `Writes::ButSimulated` are not told. Those below it are.
    void ShowSimulatedPose(const Vec3& position, const Quat& rotation);
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    void LookAt(const Vec3& point, const Vec3& up = Axis::Up);
    /// Turns it about its own axes.
    void Rotate(const Vec3& eulerDegrees);

    /// The same bits as `Position` and `Rotation`, but a stale matrix is left for a later read: for a pose that is
    /// written more often than read.
    std::pair<Vec3, Quat> PositionAndRotation() const;
    const Mat4& LocalToWorld() const { return World().matrix; }
    Vec3 PointToWorld(const Vec3& point) const { return TransformPoint(LocalToWorld(), point); }
    Vec3 PointToLocal(const Vec3& point) const;
    /// Directions are turned, but not scaled.
    Vec3 DirectionToWorld(const Vec3& direction) const { return Rotation() * direction; }
    Vec3 DirectionToLocal(const Vec3& direction) const { return Inverse(Rotation()) * direction; }
    /// Changes whenever the world pose may have changed since it was last read.
    std::uint32_t TransformVersion() const { return transformVersion; }

    /// On an active object the creation and enable hooks run inside this call.
    template <class T>
    Ref<T> Add() {
        const auto component = std::make_shared<T>();
        const Ref<T> added = component.get();
        Adopt(component);
        return added;
    }
    Ref<Component> Add(const TypeInfo& type);
    std::span<const std::shared_ptr<Component>> ComponentList() const { return components; }

    // The searches take a component class or any interface of one. Those through the hierarchy start with this object.
    // They are defined in component.h.
    template <class T>
    Ref<T> Get() const;
    template <class T>
    std::vector<Ref<T>> GetAll() const;
    template <class T>
    Ref<T> GetInParents() const;
    template <class T>
    Ref<T> GetInChildren(Inactive inactive = Inactive::Skip) const;
    template <class T>
    std::vector<Ref<T>> GetAllInChildren(Inactive inactive = Inactive::Skip) const;

    /// Calls the described method of that name on each component that has one. Answers whether any had.
    bool Send(std::string_view method, Value argument = {});

private:
    friend class Component;
    friend class Lifecycle;
    friend class Scenes;
    friend class Trees;

    struct WorldPose {
        Mat4 matrix;
        Quat rotation;
        Vec3 scale;
    };

    explicit Object(std::string name) : name(std::move(name)) {}

    const WorldPose& World() const {
        if (worldIsStale) RefreshWorld();
        return world;
    }
    void RefreshWorld() const;
    void WritePose(const Vec3& position, const Quat& rotation, Writes told);
    void WriteLocalPose(const Vec3& position, const Quat& rotation, Writes told);
    void Moved(Writes told = Writes::All);
    /// Answers whether a component in the tree watches its transform.
    bool MarkMoved();
    /// Something in the tree has come to watch its transform.
    void NoteWatchedTree();
    void NotifyMoved(Object& moved, Writes told = Writes::All);
    void Adopt(const std::shared_ptr<Component>& component);
    /// The list that owns this object. Throws for the root of a template, which has none.
    std::vector<std::unique_ptr<Object>>& Siblings() const;

    template <class T>
    void Collect(std::vector<Ref<T>>& found) const;
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& found, Inactive inactive) const;

    static inline std::uint64_t hierarchyVersion = 0;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Scene* scene = nullptr;
    Object* parent = nullptr;
    std::vector<std::unique_ptr<Object>> children;
    std::vector<std::shared_ptr<Component>> components;

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1};
    mutable WorldPose world;
    std::uint32_t transformVersion = 0;
    mutable bool worldIsStale = true;
    bool hasTransformWatcher = false;
    /// A watcher on it hears of the poses that the simulation writes.
    bool hearsSimulatedPoses = false;
    bool treeIsWatched = false;
    bool active = true;
    bool activeInHierarchy = false;
    bool dying = false;
};

}  // namespace engine
