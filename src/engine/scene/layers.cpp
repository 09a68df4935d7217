/*
 * Keeps the layer names in one fixed array, in which a name's place is its layer's number, and
 * turns names into numbers and masks; until `Load` has run, no name is found.
 */
#include "engine/scene/layers.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "engine/content/content_node.h"

namespace engine {

namespace {

std::array<std::string, Layers::Count> names;

}  // namespace

int Layers::Find(std::string_view name) {
    const auto found = std::ranges::find(names, name);
    // Unused layers have empty names, so without the test for one, an empty name would find the
    // first of them.
    return name.empty() || found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

int Layers::Index(std::string_view name) {
    const int layer = Find(name);
    if (layer < 0) throw std::invalid_argument(fmt::format("There is no layer \"{}\".", name));
    return layer;
}

int Layers::Read(const ContentNode& name) {
    const int layer = Find(name.Text());
    if (layer < 0) name.Fail(fmt::format("unknown layer \"{}\"", name.Text()));
    return layer;
}

const std::string& Layers::Name(int layer) {
    return names.at(layer);
}

void Layers::Load() {
    const ContentNode& file = ContentNode::Load("layers.json");
    if (file.Items().size() > names.size()) file.Fail("there can be 32 layers at most");
    // Emptied first, so that a shorter file leaves no old names at the end.
    names = {};
    std::ranges::transform(file.Items(), names.begin(), &ContentNode::Text);
}

LayerMask LayerMask::Named(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask;
    for (const std::string_view name : layerNames) mask = mask | Of(Layers::Index(name));
    return mask;
}

}  // namespace engine
