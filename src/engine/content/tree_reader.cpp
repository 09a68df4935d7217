/*
 * Builds objects from blueprints first and fills in their components later. Building applies the
 * settings of an object at once, records its ids and queues each component with its node in
 * unread. ReadFields then works through that queue, with current and reading telling ReadReference
 * which reader and which object an address starts from. The queue and the ids hold bare pointers,
 * so the built objects must stay alive until ReadFields is done.
 */
#include "engine/content/tree_reader.h"

#include <fmt/core.h>

#include "engine/content/assets.h"
#include "engine/content/blueprint.h"
#include "engine/content/value_reader.h"
#include "engine/runtime/scope_exit.h"
#include "engine/scene/layers.h"
#include "engine/scene/trees.h"

namespace engine {

std::vector<std::unique_ptr<Object>> TreeReader::BuildScene(std::string_view path) {
    const ContentNode& file = ContentNode::Load(fmt::format("{}.json", path));
    if (file.Members().size() > 1) file.Fail("a scene has only \"objects\"");
    std::vector<std::unique_ptr<Object>> roots;
    for (const ContentNode& entry : file.At("objects").Items()) {
        for (Blueprint& blueprint : Blueprint::FromEntry(entry)) roots.push_back(Build(blueprint));
    }
    return roots;
}

std::unique_ptr<Object> TreeReader::BuildTemplate(std::string_view path) {
    Blueprint blueprint = Blueprint::FromTemplate(path);
    return Build(blueprint);
}

std::unique_ptr<Object> TreeReader::Build(Blueprint& blueprint) {
    std::unique_ptr<Object> object = Trees::NewObject(blueprint.name);
    // Settings come before children so that an object's id enters ids ahead of those inside it;
    // FindNearest relies on that order.
    for (const ContentNode& setting : blueprint.settings) ApplySetting(*object, setting);
    for (ContentNode& node : blueprint.components) {
        std::shared_ptr<Component> component;
        // A key "Light#2" names the type "Light", which lets one object hold several components of
        // a type under distinct keys. Without '#', find gives npos and the whole key is the name.
        // The view points into the node, so it must be used before the node is moved below.
        const std::string_view typeName = std::string_view(node.Key()).substr(0, node.Key().find('#'));
        AtPlaceOf(node, [&] { component = Trees::NewComponent(Types::FindForContent(typeName)); });
        Trees::Attach(component, *object);
        unread.emplace_back(component.get(), std::move(node));
    }
    for (Blueprint& child : blueprint.children) Trees::Attach(Build(child), *object);
    return object;
}

void TreeReader::ApplySetting(Object& object, const ContentNode& setting) {
    const std::string& key = setting.Key();
    if (key == "id") {
        ids.emplace(setting.Text(), &object);
    } else if (key == "tag") {
        object.SetTag(setting.Text());
    } else if (key == "layer") {
        object.SetLayer(Layers::Read(setting));
    } else if (key == "active") {
        Trees::SetActive(object, setting.Bool());
    } else if (key == "position") {
        setting.CheckRange(SpaceRange, key);
        object.SetLocalPosition(setting.As<Vec3>());
    } else if (key == "rotation") {
        object.SetLocalRotation(setting.As<Quat>());
    } else if (key == "scale") {
        setting.CheckRange(ScaleRange, key);
        object.SetLocalScale(setting.As<Vec3>());
    } else {
        setting.Fail(fmt::format("an object has no \"{}\"", key));
    }
}

// The exchange runs while the guard is being made, before any field is read, and the guard puts
// the outer reader back even when a field throws.
void TreeReader::ReadFields() {
    // A field may name another template, which is then read in the middle of this one.
    const ScopeExit restore([outer = std::exchange(current, this)] { current = outer; });
    for (const auto& [component, node] : unread) {
        reading = &component->Owner();
        node.ReadInto(ValueOf(*component));
    }
    unread.clear();
}

void TreeReader::ReadReference(const ContentNode& node, Value target) {
    const auto point = [&](Tracked* at) { return target.type->reference->set(target.address, at); };
    if (node.IsNull()) return static_cast<void>(point(nullptr));

    const std::string_view text = node.Text();
    // "#door/hinge:Light" splits into the address "#door/hinge" and the type "Light". Without a
    // colon the address is the whole text.
    const std::size_t colon = text.find(':');
    const std::string_view address = text.substr(0, colon);
    const TypeInfo* wanted = nullptr;
    Object* object = nullptr;
    AtPlaceOf(node, [&] {
        if (colon != std::string_view::npos) wanted = &Types::FindForContent(text.substr(colon + 1));
        if (address.starts_with('@')) object = Assets::LoadTemplate(address.substr(1)).Get();
    });
    if (!object && !current) node.Fail("only a template can be referred to here; write \"@path\"");
    if (!object) object = &current->FindObject(address, node);

    // Without a type the object itself is tried first, then its components in order, and the first
    // that the reference accepts is taken. With a type only components qualify.
    if (!wanted && point(object)) return;
    for (const auto& component : object->ComponentList()) {
        if ((!wanted || ValueOf(*component).type->IsA(*wanted)) && point(component.get())) return;
    }
    node.Fail(fmt::format("\"{}\" has no {}", address, (wanted ? wanted : target.type)->ShortName()));
}

Object& TreeReader::FindObject(std::string_view address, const ContentNode& place) const {
    Object* start = reading;
    std::string_view path = address;
    if (address.starts_with('#')) {
        // For "#door/hinge" the slash is at 5, so the id is the 4 characters "door", and 6
        // characters are removed to leave "hinge". For "#door" the count taken from npos reaches
        // past the end, and the min keeps the removal at 5, leaving an empty path.
        const std::string_view id = address.substr(1, address.find('/') - 1);
        start = &FindNearest(id, place);
        path.remove_prefix(std::min(id.size() + 2, path.size()));
    }
    const Ref<Object> found = start->Find(path);
    if (!found) place.Fail(fmt::format("\"{}\" leads to no object from \"{}\"", address, reading->Path()));
    return *found;
}

// Each use of a template repeats its ids, so the search widens from the referring object until it meets one.
Object& TreeReader::FindNearest(std::string_view id, const ContentNode& place) const {
    const auto [first, last] = ids.equal_range(id);
    // With two copies of a template that both hold "door", a component inside the first copy finds
    // its own door before the search reaches the second. The round after the topmost parent has a
    // null around and admits each candidate; it returns or fails, so Parent is not called on null.
    for (const Object* around = reading;; around = around->Parent().Get()) {
        Object* found = nullptr;
        for (auto entry = first; entry != last; ++entry) {
            Object* candidate = entry->second;
            if (candidate == around) return *candidate;
            if (around && !candidate->IsInside(*around)) continue;
            // An object that is listed twice under the same id is no conflict.
            if (found && found != candidate) place.Fail(fmt::format("several objects have the id \"{}\"", id));
            found = candidate;
        }
        if (found) return *found;
        if (!around) place.Fail(fmt::format("no object has the id \"{}\"", id));
    }
}

}  // namespace engine
