/*
 * Keeps the parsed content files and gives checked access to their values, which remember where
 * they were written. Load parses a file when it is first asked for and returns a reference into
 * the cache. The typed getters go through Expect, which throws with the file and line when the
 * shape is another. Merge lays a patch over a tree in place, whereas WithArguments works on a
 * copy, so a cached file stays as it was parsed. Both change single values through Replace, which
 * swaps the value but leaves the key and its place alone.
 */
#include "engine/content/content_node.h"

#include <algorithm>
#include <map>

#include <fmt/core.h>

#include "engine/platform/paths.h"

namespace engine {

namespace {

// Load hands out references to these nodes. A map keeps them valid while other files are added,
// but ForgetFiles ends them.
std::map<std::string, ContentNode, std::less<>> parsedFiles;

const char* NameOf(ContentNode::Shape shape) {
    // The index is the value of the shape, so the order must be that of the enum.
    constexpr const char* Names[] = {"null", "true or false", "a number", "a text", "a list", "a record"};
    return Names[static_cast<int>(shape)];
}

}  // namespace

const ContentNode& ContentNode::Load(std::string_view file) {
    if (const auto found = parsedFiles.find(file); found != parsedFiles.end()) return found->second;
    const std::optional<std::string> text = Paths::ReadContent(file);
    if (!text) throw ContentError(fmt::format("There is no content file \"{}\".", file));
    // Parsing comes before the insertion, so a file with a fault leaves no entry behind.
    return parsedFiles.emplace(file, Parse(*text, std::string(file))).first->second;
}

bool ContentNode::IsLoaded(std::string_view file) {
    return parsedFiles.contains(file);
}

void ContentNode::ForgetFiles() {
    parsedFiles.clear();
}

bool ContentNode::Bool() const {
    Expect(Shape::Bool);
    // A truth value is stored in the same member as a number, with 0 for false.
    return number != 0;
}

double ContentNode::Number() const {
    Expect(Shape::Number);
    return number;
}

const std::string& ContentNode::Text() const {
    Expect(Shape::Text);
    return *text;
}

const std::vector<ContentNode>& ContentNode::Items() const {
    Expect(Shape::List);
    return children;
}

const std::vector<ContentNode>& ContentNode::Members() const {
    Expect(Shape::Record);
    return children;
}

const ContentNode* ContentNode::Find(std::string_view memberKey) const {
    // Members throws on anything but a record, so null means only that the key is absent. The
    // first of several equal keys is found, and the pointer holds until the children change.
    const auto found = std::ranges::find(Members(), memberKey, &ContentNode::key);
    return found == children.end() ? nullptr : &*found;
}

const ContentNode& ContentNode::At(std::string_view memberKey) const {
    const ContentNode* member = Find(memberKey);
    if (!member) Fail(fmt::format("\"{}\" is missing", memberKey));
    return *member;
}

std::string ContentNode::Place() const {
    return fmt::format("{}:{}", file ? *file : "content", line);
}

std::string ContentNode::KeyPlace() const {
    // Without a key of its own place, the node gives the place of its value.
    if (!keyFile) return Place();
    return fmt::format("{}:{}", *keyFile, keyLine);
}

void ContentNode::Fail(std::string_view problem) const {
    throw ContentError(fmt::format("{}: {}", Place(), problem));
}

void ContentNode::FailAtKey(std::string_view problem) const {
    throw ContentError(fmt::format("{}: {}", KeyPlace(), problem));
}

void ContentNode::Expect(Shape expected) const {
    if (shape == expected) return;
    const std::string subject = WrittenKey().empty() ? "" : fmt::format(" for \"{}\"", WrittenKey());
    // A single value is shown as it was written.
    std::string found = NameOf(shape);
    if (IsText()) found = '"' + *text + '"';
    if (IsNumber()) found = fmt::format("{}", number);
    if (IsBool()) found = number != 0 ? "true" : "false";
    Fail(fmt::format("expected {}{}, found {}", NameOf(expected), subject, found));
}

void ContentNode::CheckRange(const NumberRange& range, std::string_view field) const {
    // The test is negated so that NaN, for which both comparisons are false, is refused as well.
    // The bounds themselves are allowed.
    if (IsNumber() && !(number >= range.least && number <= range.most)) {
        Fail(fmt::format("\"{}\" takes numbers from {} to {}, not {}", field, range.least, range.most, number));
    }
    for (const ContentNode& child : children) child.CheckRange(range, field);
}

void ContentNode::Merge(const ContentNode& patch) {
    // A record that names its own type or base starts afresh: the old members would not fit it.
    if (!IsRecord() || !patch.IsRecord() || patch.Find("$type") || patch.Find("$base")) return Replace(patch);
    // Members that the patch does not name stay: {a: 1, b: 2} under {b: 3, c: 4} becomes {a: 1, b:
    // 3, c: 4}. A null in the patch sets the member to null and does not remove it.
    for (const ContentNode& member : patch.children) {
        const auto own = std::ranges::find(children, member.key, &ContentNode::key);
        if (own == children.end()) {
            children.push_back(member);
        } else {
            own->Merge(member);
        }
    }
}

void ContentNode::Remove(std::string_view memberKey) {
    std::erase_if(children, [&](const ContentNode& member) { return member.key == memberKey; });
}

ContentNode ContentNode::WithArguments(std::string_view parametersKey, const ContentNode* arguments) const {
    const ContentNode* defaults = Find(parametersKey);
    if (arguments) {
        // An argument that no parameter asks for is refused at its own key, also when the node
        // declares no parameters at all. A misspelt name is thus reported and not passed over.
        for (const ContentNode& argument : arguments->Members()) {
            if (defaults && defaults->Find(argument.key)) continue;
            argument.FailAtKey(fmt::format("{} has no parameter \"{}\"", Place(), argument.key));
        }
    }
    ContentNode result = *this;
    if (!defaults) return result;

    ContentNode parameters = *defaults;
    for (ContentNode& parameter : parameters.children) {
        if (const ContentNode* argument = arguments ? arguments->Find(parameter.key) : nullptr) {
            // The parameter keeps its key, by which Substitute looks it up, and takes the
            // argument's value and written key.
            parameter.Replace(*argument);
        }
    }
    result.Remove(parametersKey);
    result.Substitute(parameters);
    return result;
}

void ContentNode::Substitute(const ContentNode& parameters) {
    // The whole text must be the name: "$size" is replaced, "big $size" is not.
    if (IsText() && text->starts_with('$')) {
        // The value put in is not searched for further names, and a name without a parameter
        // leaves the text as it stands.
        if (const ContentNode* value = parameters.Find(std::string_view(*text).substr(1))) Replace(*value);
        return;
    }
    for (ContentNode& child : children) child.Substitute(parameters);
}

void ContentNode::Replace(const ContentNode& other) {
    // The assignment below overwrites every member, so what belongs to the key is moved out first.
    // The line and file of the value come from the other node, so a fault points to where the
    // value was written.
    std::string ownKey = std::move(key);
    std::shared_ptr<const std::string> ownKeyFile = std::move(keyFile);
    const int ownKeyLine = keyLine;
    std::string otherKey = other.WrittenKey();
    *this = other;
    key = std::move(ownKey);
    keyFile = std::move(ownKeyFile);
    keyLine = ownKeyLine;
    // When "$size" under the key "width" is replaced, the key stays "width" and the written key
    // becomes "size", or the name under which an outer file passed it on.
    writtenKey = otherKey == key ? std::string() : std::move(otherKey);
}

}  // namespace engine
