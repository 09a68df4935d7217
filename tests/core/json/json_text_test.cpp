/*
 * Pins down the JSON dialect that is read into a property tree and the text that is written from
 * one. Most cases go through Rewritten, which parses a text and writes the tree again, so a single
 * comparison covers both directions. The reader forgives a lot, such as missing ends and trailing
 * commas in objects, and throws InvalidJsonFormatException for the rest. The grammar tests at the
 * end call the helpers without the CoreTest fixture.
 */
#include "core/json/json_text.h"

#include <random>

#include "core/properties/property_tree.h"
#include "core/support/core_test.h"

namespace Halvenir::Serialization::Json {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

using JsonTextTest = CoreTest;

// In a raw string the backslashes belong to the JSON, so a cut or a changed byte can land inside
// an escape, a surrogate pair or the two-byte é.
const std::string Sample = R"({"name":"caf\u00e9 \"x\"","list":[1,-2.5e3,[true,null],{"deep":{}}],"é":"\ud83d\ude00"})";

std::string Rewritten(std::string_view text) {
    return GetJsonFromPropertyTree(*GetPropertyTreeFromJson(text));
}

TEST_F(JsonTextTest, ReadsAndWritesTheDialect) {
    const char* cases[][2] = {
        {"", "{}"},
        {"[ ]", "[]"},
        {"\u00a0\n{ \"a\" : 1.50 , } trailing", R"({"a":1.50})"},
        {R"("only a key")", "{}"},
        {R"([1,{"a":2},3])", R"([1,3,{"a":2}])"},
        {R"({"a":null,"b":"null","c":""})", R"({"a":null,"b":"null","c":""})"},
        {R"({"a":1 2})", R"({"a":1})"},
        {R"({"k\t":"\u00e9\/\ud83d\ude00\ud83dx\u  41"})", "{\"k\\t\":\"é/😀\\ufffdxA\"}"},
        {R"(["\u0001\u200e\u007f\\ a,b]"])", R"(["\u0001\u200e\u007f\\ a,b]"])"},
        {R"({"a":1,"b":{"c":2,"d":"cut)", R"({"a":1,"b":{"c":2}})"},
    };
    for (const auto& [text, rewritten] : cases) EXPECT_EQ(Rewritten(text), rewritten) << text;

    // The empty place before the comma still uses up index 0, so the 1 gets the key "1".
    EXPECT_TRUE(GetPropertyTreeFromJson("[,1]")->ContainsPropertyKey("1"));
    EXPECT_EQ(Rewritten(R"({"a":True})"), R"({"a":"True"})");
    ExpectError("The value True is not a proper unescaped value");
}

TEST_F(JsonTextTest, SaysWhatIsWrongAndWhere) {
    // Positions count characters, not bytes: the brace, the quote, eleven é, the closing quote,
    // the colon, the 1 and the space take 0 to 16, so the fault is at 17. The excerpt begins ten
    // characters earlier, at 7, which leaves six of the é.
    const std::pair<std::string, const char*> cases[] = {
        {"42", "JSON error at '0' '42': Read a '4' character"},
        {R"({"ééééééééééé":1 "b"})", R"(at '17' 'éééééé":1 "b"}': Read a '"' character)"},
        {"{:1}", "there is no key before it"},
        {R"(["\x"])", "The incoming character 'x' (120)"},
        {R"(["\u12g4"])", "'0x12g4' can not be parsed"},
        {R"(["\u12)", "'0x12' can not be parsed"},
        {"[1,]", "no value"},
        {R"({"a":})", "no value"},
        {R"({\n"a":1})", "outside a key or value"},
        {std::string(100'000, '['), "too deep"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { GetPropertyTreeFromJson(text); },
                    ThrowsMessage<InvalidJsonFormatException>(HasSubstr(message)));
    }
}

TEST_F(JsonTextTest, EveryTruncationEndsAllLevels) {
    // Nesting up to MaxDepth is accepted even when none of the brackets is closed.
    EXPECT_TRUE(GetPropertyTreeFromJson(std::string(MaxDepth, '['))->ContainsPropertyTreeKey("0/0/0"));
    for (size_t length = 0; length < Sample.size(); ++length) {
        try {
            GetPropertyTreeFromJson(Sample.substr(0, length));
        } catch (const InvalidJsonFormatException& exception) {
            EXPECT_THAT(exception.what(), HasSubstr("unicode sequence")) << length;
        }
    }
}

TEST_F(JsonTextTest, WhateverIsReadFromNoiseIsWrittenSoundly) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(1);
    // The last two bytes break the UTF-8: \xc3 opens a two-byte character, and \xff never occurs
    // in valid text.
    constexpr std::string_view Alphabet = "{}[]\",:\\ u0e-\xc3\xff";
    int readCount = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = Sample;
        // Counting down to zero inclusive gives one to four changes a round.
        for (int change = round % 4; change >= 0; --change)
            text[random() % text.size()] = Alphabet[random() % Alphabet.size()];
        std::string once;
        try {
            once = Rewritten(text);
        } catch (const InvalidJsonFormatException&) {
            continue;
        }
        ++readCount;
        // The first pass may repair or drop things, so its result is compared with a second pass,
        // not with the noise.
        EXPECT_EQ(Rewritten(once), once) << text;
    }
    // Guards against a reader that rejects nearly everything, which would leave the loop with
    // nothing to compare.
    EXPECT_GT(readCount, 100);
    log.TakeErrors();
}

TEST(JsonGrammar, ATreeThatContainsItselfCannotBeWritten) {
    const auto tree = std::make_shared<PropertyTree>();
    tree->AddPropertyTree("self", tree);
    EXPECT_THROW(GetJsonFromPropertyTree(*tree), std::invalid_argument);
    // The tree holds a shared pointer to itself, so the link has to be cut for it to be freed.
    tree->RemovePropertyTree("self");
}

TEST(JsonGrammar, Numbers) {
    for (const char* number : {"0", "-0", "12.5e-3", "1E+9"}) EXPECT_TRUE(IsValidJsonNumber(number)) << number;
    for (const char* other : {"", "+1", "01", "1.", ".5", "-", "1e", "1e+"})
        EXPECT_FALSE(IsValidJsonNumber(other)) << other;
}

TEST(JsonGrammar, PrettyPrintingLeavesStringsAlone) {
    // The key holds an escaped quote, a brace and a comma, and ends in an escaped backslash. The
    // first quote must not end the string, while the one after the double backslash must.
    EXPECT_EQ(PrettyPrintJson(R"({"a:\"{,\\":[1,2]})"), "{\n\t\"a:\\\"{,\\\\\": [\n\t\t1,\n\t\t2\n\t]\n}");
}

}  // namespace
}  // namespace Halvenir::Serialization::Json
