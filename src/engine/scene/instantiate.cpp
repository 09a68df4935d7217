/*
 * Copies an object tree in two passes and places the copy in a scene. The first pass builds the
 * twins of objects and components and records which original each stands for; the second copies
 * field values and points references into the original at those twins. Placing then renames,
 * attaches and poses the copy, and only after that runs hooks, so they meet a finished tree. A
 * `Cloner` keeps its maps for one copy.
 */
#include "engine/scene/instantiate.h"

#include "engine/content/assets.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"
#include "engine/scene/trees.h"

namespace engine {

namespace {

/// Copies one tree: first its objects and components, then their fields, when every twin is known.
class Cloner {
public:
    std::unique_ptr<Object> Clone(const Object& original) {
        std::unique_ptr<Object> copy = CloneStructure(original);
        for (const auto& [from, to] : components) CopyFields(to, from, *from.type);
        return copy;
    }

    // What has no twin comes back as it is, so a null reference stays null and one to something
    // outside the copied tree still leads there.
    Tracked* TwinOf(Tracked* original) const {
        const auto found = twins.find(original);
        return found == twins.end() ? original : found->second;
    }

private:
    std::unique_ptr<Object> CloneStructure(const Object& original) {
        std::unique_ptr<Object> copy = Trees::NewObject(original.Name());
        copy->SetTag(original.Tag());
        copy->SetLayer(original.Layer());
        copy->SetLocalPose(original.LocalPosition(), original.LocalRotation());
        copy->SetLocalScale(original.LocalScale());
        Trees::SetActive(*copy, original.IsActive());
        twins[&original] = copy.get();

        for (const auto& component : original.ComponentList()) {
            const Value from = ValueOf(*component);
            const std::shared_ptr<Component> twin = Trees::NewComponent(*from.type);
            Trees::Attach(twin, *copy);
            twins[component.get()] = twin.get();
            components.emplace_back(from, ValueOf(*twin));
        }
        for (const auto& child : original.ChildList()) Trees::Attach(CloneStructure(*child), *copy);
        return copy;
    }

    // `level` climbs through the base types while both values stay put, so inherited fields are
    // copied as well.
    void CopyFields(Value to, Value from, const TypeInfo& level) {
        for (const FieldInfo& field : level.fields) Copy(field.In(to), field.In(from));
        for (const TypeInfo::Base& base : level.bases) CopyFields(to, from, *base.type);
    }

    void Copy(Value to, Value from) {
        // A type without a copy function is taken apart field by field. One that has it is copied
        // whole, after which `to` may still share records with the original, and `Unshare` ends
        // that.
        if (!from.type->copy) return CopyFields(to, from, *from.type);
        from.type->copy(to.address, from.address);
        Unshare(to);
    }

    /// Turns a member-by-member copy into one that has nothing of the original but its assets and outer references.
    void Unshare(Value value) {
        const TypeInfo& type = *value.type;
        if (type.reference) {
            type.reference->set(value.address, TwinOf(type.reference->get(value.address)));
        } else if (type.kind == Kind::Optional) {
            if (const Value held = value.Unwrap()) Unshare(held);
        } else if (type.holder) {
            UnshareRecord(value);
        } else if (type.list) {
            for (std::size_t index = 0; index < type.list->size(value.address); ++index) {
                Unshare({&type.Element(), type.list->at(value.address, index)});
            }
        } else if (type.map) {
            for (std::size_t index = 0; index < type.map->size(value.address); ++index) {
                // Only the values are gone through; keys stay as they were copied.
                Unshare({&type.Element(), type.map->valueAt(value.address, index)});
            }
        } else if (type.kind == Kind::Record) {
            UnshareFields(value, type);
        }
    }

    void UnshareFields(Value record, const TypeInfo& level) {
        for (const FieldInfo& field : level.fields) Unshare(field.In(record));
        for (const TypeInfo::Base& base : level.bases) UnshareFields(record, *base.type);
    }

    void UnshareRecord(Value holder) {
        const Boxed original = holder.type->holder->get(holder.address);
        if (!original || original.type->IsA(TypeOf<Asset>())) return;
        // The address is the key, so two holders of one record end up sharing one copy, as their
        // originals shared one record.
        const auto [place, isNew] = records.try_emplace(original.pointer.get());
        Boxed& copy = place->second;
        if (isNew) {
            // The entry is made before the fields are copied, so a record that leads back to
            // itself finds its copy instead of recursing without end. `copy` stays valid
            // meanwhile, since an unordered map does not move its elements when it grows.
            copy = original.type->Create();
            Copy(copy.View(), original.View());
        }
        holder.Assign(copy);
    }

    std::unordered_map<const Tracked*, Tracked*> twins;
    std::unordered_map<const void*, Boxed> records;
    std::vector<std::pair<Value, Value>> components;
};

Ref<Object> Place(std::unique_ptr<Object> made, const Placement& placement) {
    made->SetName(made->Name() + "(Clone)");
    const Ref<Scene> scene = placement.scene ? placement.scene : Scenes::Active();
    Object* copy = &(placement.parent ? Trees::Attach(std::move(made), *placement.parent)
                                      : Trees::Attach(std::move(made), *scene));
    // The world setters reckon from the parent's pose, so the copy has to be attached by now.
    if (placement.position) copy->SetPosition(*placement.position);
    if (placement.rotation) copy->SetRotation(*placement.rotation);
    const Ref<Object> placed = copy;
    Lifecycle::Introduce({&copy, 1});
    return placed;
}

}  // namespace

Ref<Object> Instantiate(Ref<Object> original, const Placement& placement) {
    return Place(Cloner().Clone(*original), placement);
}

Ref<Component> InstantiateOwnerOf(const Component& original, const Placement& placement) {
    Cloner cloner;
    std::unique_ptr<Object> copy = cloner.Clone(original.Owner());
    // The cast is for the lookup alone; nothing is written through the original.
    const Ref<Component> twin = static_cast<Component*>(cloner.TwinOf(const_cast<Component*>(&original)));
    Place(std::move(copy), placement);
    return twin;
}

}  // namespace engine
