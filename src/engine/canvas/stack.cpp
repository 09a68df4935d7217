/*
 * Lays out the active children that have a rectangle in one or more lines. `Arrange` collects
 * them, measures the content, fits its own rectangle if asked, and then places line by line from
 * the top left. It runs on attaching, on enabling, when its own rectangle is resized, after a
 * child's rectangle asks through `ArrangeSoon`, and late in a frame if the hierarchy has changed.
 */
#include "engine/canvas/stack.h"

#include "engine/scene/lifecycle.h"

namespace engine {
namespace {

// Indexed by axis: x grows in reading order, while y points up and so falls.
constexpr float ReadingDirection[] = {1, -1};

}  // namespace

void Stack::Describe(Type<Stack>& type) {
    type.Field("direction", &Stack::direction);
    type.Field("spacing", &Stack::spacing);
    type.Field("padding", &Stack::padding);
    type.Field("alignment", &Stack::alignment);
    type.Field("perLine", &Stack::perLine);
    type.Field("fitsContent", &Stack::fitsContent);
}

void Stack::OnAttach() {
    rectangle = Rectangle::Of(Owner());
    rectangle->Resized.Add(this, &Stack::Arrange);
    Arrange();
}

void Stack::OnLateFrame() {
    // No hook tells of a child that left or changed places with a sibling.
    if (arrangedVersion != Object::HierarchyVersion()) Arrange();
}

void Stack::Arrange() {
    // Fitting the content resizes the rectangle, whose `Resized` calls this method again; the flag
    // ends that loop.
    if (!rectangle || !IsEnabled() || isArranging) return;
    isArranging = true;
    arrangedVersion = Object::HierarchyVersion();
    items.clear();
    for (const auto& child : Owner().ChildList()) {
        if (const Ref<Rectangle> item = child->Get<Rectangle>(); item && child->IsActive()) items.push_back(item.Get());
    }

    const Vec2 content = ContentSize();
    if (fitsContent) {
        const glm::bvec2 isPinned = glm::equal(rectangle->AnchorMin(), rectangle->AnchorMax());
        rectangle->SetExtraSize(glm::mix(rectangle->ExtraSize(), content + padding.Sum(), isPinned));
    }
    // Measured after the fitting, which may have changed the area.
    const Rect room = padding.Shrink(rectangle->Area());
    // The alignment's share of the spare room lies left of and below the content: 200 of room, 90
    // of content and a share of 0.5 leave 55.
    const Vec2 bottomLeft = room.min + (room.Size() - content) * ToShare(alignment);
    Vec2 topLeft = bottomLeft + Vec2(0, content.y);
    const int across = 1 - Along();
    for (std::size_t first = 0; first < items.size(); first += LineAt(first).size()) {
        const Vec2 extent = Extent(LineAt(first));
        PlaceLine(LineAt(first), topLeft, extent);
        topLeft[across] += (extent[across] + spacing) * ReadingDirection[across];
    }
    isArranging = false;
}

void Stack::ArrangeSoon() {
    if (std::exchange(isArrangementDue, true)) return;
    Lifecycle::AfterHooks(*this, [](Component& component) {
        auto& stack = static_cast<Stack&>(component);
        // Cleared first, so that a change during the arrangement can ask for another.
        stack.isArrangementDue = false;
        stack.Arrange();
    });
}

Stack::Line Stack::LineAt(std::size_t first) const {
    const Line rest = Line(items).subspan(first);
    return perLine > 0 ? rest.first(std::min<std::size_t>(perLine, rest.size())) : rest;
}

Vec2 Stack::Extent(Line line) const {
    const int along = Along();
    Vec2 extent;
    // Cancels the one spacing too many: items of 50 and 30 with spacing 10 give -10 + 60 + 40 =
    // 90. Callers pass no empty line, for which this would be negative.
    extent[along] = -spacing;
    for (const Rectangle* item : line) {
        extent[along] += item->Size()[along] + spacing;
        extent[1 - along] = std::max(extent[1 - along], item->Size()[1 - along]);
    }
    return extent;
}

Vec2 Stack::ContentSize() const {
    const int along = Along();
    Vec2 content;
    for (std::size_t first = 0; first < items.size(); first += LineAt(first).size()) {
        const Vec2 extent = Extent(LineAt(first));
        content[along] = std::max(content[along], extent[along]);
        content[1 - along] += extent[1 - along] + (first > 0 ? spacing : 0);
    }
    return content;
}

void Stack::PlaceLine(Line line, Vec2 topLeft, Vec2 extent) const {
    const int along = Along();
    for (Rectangle* item : line) {
        // Along the line an item fills its own slot, so the alignment acts only across it: an item
        // 60 high in a row 100 high, at a share of 0.5, stands 20 above the row's bottom.
        extent[along] = item->Size()[along];
        const Vec2 bottomLeft = topLeft - Vec2(0, extent.y) + (extent - item->Size()) * ToShare(alignment);
        // An object stands at its pivot, so the area's corner is taken off.
        const Vec3 position(bottomLeft - item->Area().min, item->Owner().LocalPosition().z);
        if (position != item->Owner().LocalPosition()) item->Owner().SetLocalPosition(position);
        topLeft[along] += (extent[along] + spacing) * ReadingDirection[along];
    }
}

}  // namespace engine
