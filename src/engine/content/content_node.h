#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflection/type_of.h"

namespace engine {

/// A fault in a content file. The message names the file and the line.
class ContentError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// An attribute of a field whose numbers size memory or work: each number written in it, also inside a list or a
/// record, must lie from `least` to `most`, or the file is refused at that place.
struct NumberRange {
    double least = 0;
    double most = 0;
};

/// The metres within which content writes the points and sizes that meshes and physics are built from, as a path is
/// held within 100 km. A convex hull of a point much farther off never ends, and a body there only drifts to infinity.
inline constexpr NumberRange SpaceRange{-100'000, 100'000};
/// The factors by which content may scale an object or a piece of a mesh; they multiply what `SpaceRange` holds.
inline constexpr NumberRange ScaleRange{-1'000, 1'000};

/// An attribute of a field that the rest of the program follows without asking: a record whose reading leaves it
/// empty (a null pointer or reference, an empty text), or leaves an item of its list empty, is refused, naming the
/// file and the field.
struct Required {};

/// A JSON value of a content file that knows where it was written. Asking it for what it is not throws `ContentError`.
class ContentNode {
public:
    enum class Shape { Null, Bool, Number, Text, List, Record };

    /// The most characters in one text. The packaged content needs some hundreds.
    static constexpr std::size_t LongestText = 65536;

    /// Comments are allowed. `file` is only for messages.
    static ContentNode Parse(std::string_view text, std::string file);
    /// The parsed content file of that name, such as "physics.json". Files are read once.
    static const ContentNode& Load(std::string_view file);

    bool IsNull() const { return shape == Shape::Null; }
    bool IsBool() const { return shape == Shape::Bool; }
    bool IsNumber() const { return shape == Shape::Number; }
    bool IsText() const { return shape == Shape::Text; }
    bool IsList() const { return shape == Shape::List; }
    bool IsRecord() const { return shape == Shape::Record; }

    bool Bool() const;
    double Number() const;
    const std::string& Text() const;
    const std::vector<ContentNode>& Items() const;
    /// The members of a record in the order of the file, each with its `Key`.
    const std::vector<ContentNode>& Members() const;
    const std::string& Key() const { return key; }
    /// The key under which the value was written. A template's parameter passes on the word of the file that gave it,
    /// so that a fault in the value names what its writer called it.
    const std::string& WrittenKey() const { return writtenKey.empty() ? key : writtenKey; }
    /// The member of a record with that key, or null.
    const ContentNode* Find(std::string_view memberKey) const;
    const ContentNode& At(std::string_view memberKey) const;

    /// Reads the node into a value of any described type.
    void ReadInto(Value target) const;
    /// Reads a record's members into the described fields, passing over the type's own content form.
    void ReadFields(Value target) const;
    template <class T>
    T As() const {
        T value{};
        ReadInto({&TypeOf<T>(), &value});
        return value;
    }

    /// "file:line" of the value.
    std::string Place() const;
    /// "file:line" of the member's key. It differs from that of the value where a template's parameter was put in.
    std::string KeyPlace() const;
    /// A fault of the value.
    [[noreturn]] void Fail(std::string_view problem) const;
    /// A fault of the member itself, such as a key that no field has.
    [[noreturn]] void FailAtKey(std::string_view problem) const;
    /// Fails unless each number in the node lies in the range; a described field with the attribute is checked anyway.
    void CheckRange(const NumberRange& range, std::string_view field) const;

    /// Lays another node over this one: records merge member by member, anything else is replaced.
    void Merge(const ContentNode& patch);
    void Remove(std::string_view memberKey);
    /// A copy in which each text "$name" is replaced by the argument of that name, or else by its default. The defaults
    /// are this record's member `parametersKey`, which the copy lacks. `arguments` may be null.
    ContentNode WithArguments(std::string_view parametersKey, const ContentNode* arguments) const;

    static bool IsLoaded(std::string_view file);
    static void ForgetFiles();

private:
    friend class ContentParser;
    friend ContentNode ResolveBase(const ContentNode& node);

    void Substitute(const ContentNode& parameters);
    /// Takes over the other node's value, but keeps its own key and the place of that key.
    void Replace(const ContentNode& other);
    void Expect(Shape expected) const;

    Shape shape = Shape::Null;
    int line = 0;
    double number = 0;
    std::string key;
    /// Empty where it is `key`.
    std::string writtenKey;
    int keyLine = 0;
    /// Shared, since templates and their arguments copy whole trees of nodes.
    std::shared_ptr<const std::string> text;
    std::vector<ContentNode> children;
    std::shared_ptr<const std::string> file;
    std::shared_ptr<const std::string> keyFile;
};

}  // namespace engine
