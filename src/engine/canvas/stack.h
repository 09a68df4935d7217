#pragma once

#include "engine/canvas/alignment.h"
#include "engine/canvas/rectangle.h"

namespace engine {

enum class StackDirection { Row, Column };

/// Lines up its active children from left to right or from top to bottom. They keep their own sizes.
class Stack final : public Component {
public:
    static void Describe(Type<Stack>& type);

    /// It does this by itself whenever a child comes, goes or changes its size.
    void Arrange();
    /// Arranges once the hooks that are being called now have returned, so that many children that come or go
    /// together cost one arrangement, not one each.
    void ArrangeSoon();

private:
    using Line = std::span<Rectangle* const>;

    void OnAttach() override;
    void OnEnable() override { Arrange(); }
    void OnLateFrame() override;

    /// The index of the axis on which the items of a line follow each other.
    int Along() const { return direction == StackDirection::Row ? 0 : 1; }
    Line LineAt(std::size_t first) const;
    Vec2 Extent(Line line) const;
    Vec2 ContentSize() const;
    void PlaceLine(Line line, Vec2 topLeft, Vec2 extent) const;

    StackDirection direction = StackDirection::Row;
    float spacing = 0;
    Margins padding;
    Alignment alignment = Alignment::Center;
    /// Starts another line after this many children, which makes a grid; 0 never does.
    int perLine = 0;
    /// Gives its own rectangle the size of its content, on each axis on which that is not stretched.
    bool fitsContent = false;

    Ref<Rectangle> rectangle;
    std::vector<Rectangle*> items;
    std::uint64_t arrangedVersion = 0;
    bool isArranging = false;
    bool isArrangementDue = false;
};

}  // namespace engine
