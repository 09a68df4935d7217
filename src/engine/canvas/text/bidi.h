#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Whether the character belongs to a script that runs from right to left.
bool IsRightToLeft(char32_t character);

/// Puts each line in the order in which it is drawn from left to right, with Arabic letters joined and brackets
/// mirrored. Direction marks do their work and are dropped.
std::string ToVisualOrder(std::string_view text);

/// A paragraph with its letters joined and its brackets mirrored, but still in reading order, ready to be wrapped.
class ShapedParagraph {
public:
    explicit ShapedParagraph(std::u32string_view paragraph);

    /// One for each of the paragraph's characters; the second half of a ligature is an invisible filler.
    const std::u32string& Characters() const { return characters; }
    /// The indexes of the line [begin, end) from left to right.
    std::vector<int> VisualOrder(int begin, int end) const;

private:
    std::u32string characters;
    /// Where each character would stand if the paragraph were a single line.
    std::vector<int> places;
};

}  // namespace engine
