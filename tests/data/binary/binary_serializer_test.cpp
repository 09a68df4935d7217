/*
 * Pins the binary format down from several sides: exact bytes, round trips of a graph, images of
 * older programs, malformed and corrupted images, and writing on worker threads. An image is a
 * table of names, a table of types, and then elements that refer to both tables by index. The
 * fixture registers the test's types under the module "T", which is where names such as "Tally, T"
 * in the images come from. Valid images are made by the serializer from MakeSave, while unsound
 * and outdated ones are put together from Image and Hex.
 */
#include "data/binary/binary_serializer.h"

#include <random>

#include "core/host/thread_utility.h"
#include "core/json/json.h"
#include "core/properties/property_tree.h"
#include "core/support/core_test.h"
#include "core/utility/reflection_utility.h"
#include "data/binary/byte_stream.h"
#include "data/binary/image_format.h"
#include "data/properties/property_data.h"
#include "data/types.h"

namespace Halvenir::Serialization {
namespace {

using namespace std::string_literals;
using engine::OrderedMap;
using engine::ValueOf;
using Kestrow::Serialization::ByteReader;
using Kestrow::Serialization::ByteWriter;
using Kestrow::Serialization::DeserializingException;
using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Medal : std::uint8_t { None, Gold };

struct Tally {
    static void Describe(engine::Type<Tally>& type) {
        // An image that still says "total" fills this field. The hand-made images depend on that,
        // as their name table has "total" and not "count".
        type.Field("count", &Tally::count).FormerName("total");
        type.Field("label", &Tally::label);
    }
    int count = 0;
    std::string label;
};

// Can point to its own type, which lets the tests build cycles and chains of any length. timesTold
// shows whether the callback came exactly once per object.
struct Link : IDeserializationCallback {
    static void Describe(engine::Type<Link>& type) { type.Base<IDeserializationCallback>().Field("next", &Link::next); }
    void OnDeserialization() override { ++timesTold; }
    std::shared_ptr<Link> next;
    int timesTold = 0;
};

using Tallies = OrderedMap<std::string, std::shared_ptr<Tally>>;

/// A bit of everything that can be stored.
struct Save {
    static void Describe(engine::Type<Save>& type) {
        type.Field("flag", &Save::flag);
        type.Field("letter", &Save::letter);
        type.Field("big", &Save::big);
        type.Field("real", &Save::real);
        type.Field("when", &Save::when);
        type.Field("medal", &Save::medal);
        type.Field("maybe", &Save::maybe);
        type.Field("bytes", &Save::bytes);
        type.Field("names", &Save::names);
        type.Field("grid", &Save::grid);
        type.Field("plain", &Save::plain);
        type.Field("tallies", &Save::tallies);
        type.Field("properties", &Save::properties);
        type.Field("anything", &Save::anything);
        type.Field("preset", &Save::preset);
        // Set to 9 before a round trip, it has to come back as 0.
        type.Field("scratch", &Save::scratch).Attribute(NonSerialized{});
    }
    bool flag = false;
    char16_t letter = 0;
    std::int64_t big = 0;
    double real = 0;
    engine::DateTime when;
    Medal medal = Medal::None;
    std::optional<float> maybe;
    engine::Array<std::uint8_t> bytes;
    engine::Array<std::string> names;
    engine::Array<int, 2> grid;
    // Starts with one element so that loading has to replace the contents; appending to them would
    // leave one tally too many.
    std::vector<Tally> plain{Tally{1, "from the constructor"}};
    Tallies tallies;
    std::vector<std::shared_ptr<ISmartProperty>> properties;
    engine::Boxed anything;
    // Not null by default, so that a stored null can be told apart from a value the constructor
    // gave.
    std::shared_ptr<Tally> preset = std::make_shared<Tally>(Tally{4, "preset"});
    int scratch = 0;
};

// The constructor runs before each test's body, so the types are registered before anything is
// serialized.
class BinarySerializerTest : public CoreTest {
protected:
    BinarySerializerTest() {
        engine::TypeModule types("T");
        types.AddEnum<Medal>("Medal", {{"None", Medal::None}, {"Gold", Medal::Gold}});
        types.Add<Tally>("Tally");
        types.Add<Link>("Link");
        types.Add<Save>("Save");
        SmartProperty<std::vector<std::shared_ptr<Tally>>>::Register();
        Data::RegisterDataTypes();
    }

    // Builds the graph from JSON and then adds what that text does not express: one Tally held
    // under "a", under "b" and inside a property, and a null among the properties. The value of
    // big, -5000000000, does not fit into 32 bits, and "none" is a null value in the map. The text
    // leaves out preset, which keeps the constructor's Tally.
    static std::shared_ptr<Save> MakeSave() {
        auto save = Json::DeserializeFromString<Save>(
            R"({"flag":true,"letter":233,"big":-5000000000,"real":0.25,"when":"2020-01-02T03:04:05","medal":1,"maybe":1.5,)"
            R"("bytes":[0,255],"names":["","é"],"grid":[[1,2,3],[4,5,6]],"plain":[{"count":2},{"count":3}],)"
            R"("tallies":{"b":{"count":300,"label":"hi"},"none":null},"anything":{"k":["v"]}})");
        // Copied out first, so that no reference into the map is held while "a" is inserted.
        const std::shared_ptr<Tally> shared = save->tallies["b"];
        save->tallies["a"] = shared;
        save->properties = {std::make_shared<SmartProperty<int>>(7), nullptr,
                            std::make_shared<SmartProperty<std::vector<std::shared_ptr<Tally>>>>(std::vector{shared})};
        return save;
    }

    /// A bit of everything, and a saved container as the game writes it.
    static std::vector<std::pair<std::string, const engine::TypeInfo*>> Images() {
        Data::PropertyDataMap container;
        const auto add = [&](const std::string& key, std::shared_ptr<ISmartProperty> property) {
            container[key] = std::make_shared<Data::PropertyData>(Data::PropertyData{std::move(property), 1});
        };
        add("gold", std::make_shared<SmartProperty<std::int64_t>>(5'000'000'000));
        add("isRated", std::make_shared<SmartProperty<bool>>(true));
        add("name", std::make_shared<SmartProperty<std::string>>("Zoë"));
        add("tasks", std::make_shared<SmartProperty<std::vector<int>>>(std::vector{1, 2}));
        return {{BinarySerializer::Serialize(ValueOf(MakeSave())), &engine::TypeOf<Save>()},
                {BinarySerializer::Serialize(ValueOf(container)), &engine::TypeOf<Data::PropertyDataMap>()}};
    }

    /// An image with the names "Root", none, "total", "next" and the types `rootType`, none, Int32, Tally.
    static std::string Image(std::string_view rootType, const std::string& elements) {
        ByteWriter writer;
        for (const auto& header : {std::array<std::string_view, 4>{"Root", "", "total", "next"},
                                   std::array<std::string_view, 4>{rootType, "", "Int32, Runtime", "Tally, T"}}) {
            writer.WriteNumber(4);
            for (const std::string_view text : header) writer.WriteHeaderText(text);
        }
        return writer.bytes + elements;
    }
};

std::string Hex(std::string_view digits) {
    std::string bytes;
    // Moves on by three characters: two digits and the space after them. The last pair has no
    // space, so "01 FF" is read at 0 and 3, and the loop ends at 6.
    for (size_t at = 0; at < digits.size(); at += 3)
        bytes += static_cast<char>(std::stoi(std::string(digits.substr(at, 2)), nullptr, 16));
    return bytes;
}

// A number is a size byte followed by that many bytes, lowest first, and zero is the size byte
// alone. One byte is unsigned, so 255 fits into it while -1 needs two: 02 FF FF. Two bytes are
// signed, so 32768 already takes four.
TEST(ByteStream, PacksNumbersAndLengths) {
    const std::pair<int, const char*> cases[] = {{0, "00"},
                                                 {255, "01 FF"},
                                                 {256, "02 00 01"},
                                                 {-1, "02 FF FF"},
                                                 {32768, "04 00 80 00 00"},
                                                 {-32769, "04 FF 7F FF FF"}};
    for (const auto& [number, digits] : cases) {
        ByteWriter writer;
        writer.WriteNumber(number);
        EXPECT_EQ(writer.bytes, Hex(digits));
        EXPECT_EQ(ByteReader(writer.bytes).ReadNumber(), number);
    }
    // The writer's rows above have sizes 0, 1, 2 and 4, but the reader accepts a 3 as well.
    EXPECT_EQ(ByteReader(Hex("03 05 00 00 00")).ReadNumber(), 5);

    ByteWriter writer;
    writer.WriteText(std::string(128, 'x'));
    // The length of a text goes in groups of seven bits, lowest first, with the top bit set while
    // more follow: 128 becomes 80 01. 78 is the first 'x'.
    EXPECT_TRUE(writer.bytes.starts_with(Hex("80 01 78")));
    EXPECT_EQ(ByteReader(writer.bytes).ReadText().size(), 128);
}

TEST_F(BinarySerializerTest, TheBytesOfAnImageNeverChange) {
    Tallies tallies{{"a", std::make_shared<Tally>(Tally{300, "hi"})}};
    // Both tables begin with their count, 4. Each text has a 1 before its length, and the empty
    // one is a single 0. The names get the indexes Root 0, empty 1, count 2 and label 3; the types
    // are the map 0, String 1, Tally 2 and empty 3.
    const std::string headers = "\1\4\1\4Root\0\1\5count\1\5label"s +
                                "\1\4\1\x2CMap`2[[String, Runtime],[Tally, T]], Runtime" +
                                "\1\x0FString, Runtime\1\x08Tally, T\0"s;
    // Kind 06 is a simple value. Name 1 and type 3 are the empty entries, as a key has no name and
    // its type is already known from the map. Then come 01 for a value that is present, the length
    // 1 and 61, which is "a".
    const std::string firstKey = Hex("06 01 01 01 03 01 01 61");
    // Two fields. The first is 06 with name 2, count, and 300 as the four bytes 2C 01 00 00. The
    // second is 06 with name 3, label, and the length 2 before "hi".
    const std::string fields = Hex("01 02 06 01 02 01 03 01 2C 01 00 00 06 01 03 01 03 01 02 68 69");
    EXPECT_EQ(BinarySerializer::Serialize(ValueOf(tallies)),
              headers + Hex("03 00 00 01 01 01 02 00 01 01") + firstKey + Hex("02 01 01 01 03") + fields);

    const std::shared_ptr<Tally> shared = tallies["a"];
    // An object that occurs twice is written as kind 08 with an id, here 2, where it first
    // appears. Later places hold kind 09 and the same id instead of its fields, so the fields
    // appear once.
    tallies["b"] = shared;
    EXPECT_EQ(BinarySerializer::Serialize(ValueOf(tallies)), headers + Hex("03 00 00 01 01 01 02 00 01 02") + firstKey +
                                                                 Hex("08 01 01 01 03 01 02") + fields +
                                                                 Hex("06 01 01 01 03 01 01 62 09 01 01 01 03 01 02"));
}

TEST_F(BinarySerializerTest, AGraphComesBackEqualAndSharedByIdentity) {
    const auto save = MakeSave();
    save->scratch = 9;
    // A copy with equal contents but an identity of its own, which must not be merged with "a" on
    // the way.
    save->tallies["twin"] = std::make_shared<Tally>(*save->tallies["a"]);
    const auto loaded =
        BinarySerializer::DeserializeFromString<Save>(BinarySerializer::SerializeToString(ValueOf(save)));

    // Comparing the JSON covers the contents. It says nothing on which objects are shared, so the
    // pointers are compared separately below.
    EXPECT_EQ(Json::SerializeToString(loaded), Json::SerializeToString(save));
    EXPECT_EQ(loaded->scratch, 0);
    EXPECT_EQ(*loaded->tallies.Find("a"), *loaded->tallies.Find("b"));
    EXPECT_NE(*loaded->tallies.Find("a"), *loaded->tallies.Find("twin"));
}

TEST_F(BinarySerializerTest, ANullFieldKeepsWhatTheConstructorGave) {
    Save save;
    save.preset.reset();
    // The null that was stored does not overwrite the field: preset is the constructor's Tally
    // with a count of 4.
    EXPECT_EQ(BinarySerializer::Deserialize<Save>(BinarySerializer::Serialize(ValueOf(save)))->preset->count, 4);
}

TEST_F(BinarySerializerTest, CyclesCloseAndWhatIsWrittenCanBeRead) {
    auto link = std::make_shared<Link>();
    link->next = link;
    const auto loaded = BinarySerializer::Deserialize<Link>(BinarySerializer::Serialize(ValueOf(link)));
    // Checks that the link points to itself and takes the pointer out at once, as shared pointers
    // in a circle would never free the object.
    EXPECT_EQ(std::exchange(loaded->next, nullptr), loaded);
    // Once, although the object is reached both as the root and as its own next.
    EXPECT_EQ(loaded->timesTold, 1);

    // Puts a new link in front: link becomes the new one, and the former head becomes its next.
    const auto lengthen = [&link] {
        auto first = std::make_shared<Link>();
        first->next = std::exchange(link, first);
    };
    link->next.reset();
    // Counting from 1 adds MaxDepth - 1 links to the one there is, a chain of exactly MaxDepth.
    // That can still be written and read; with one more, the writer refuses, so it does not
    // produce an image too deep for the reader.
    for (int length = 1; length < Kestrow::Serialization::MaxDepth; ++length) lengthen();
    EXPECT_TRUE(BinarySerializer::Deserialize<Link>(BinarySerializer::Serialize(ValueOf(link))));
    lengthen();
    EXPECT_THROW(BinarySerializer::Serialize(ValueOf(link)), std::invalid_argument);
}

TEST_F(BinarySerializerTest, OlderImagesLoadThroughFormerNames) {
    Utility::ReflectionUtility::AddFormerTypeName("Tally, T", "Score, T");
    // Two fields: "total" with 7, and "next" with 8. Tally has no "next", but the element names
    // its type, Int32, so the reader knows how to pass over it.
    const std::string renamedAndRemoved =
        Hex("02 00 00 01 02 06 01 02 01 01 01 07 00 00 00 06 01 03 01 02 01 08 00 00 00");
    EXPECT_EQ(BinarySerializer::Deserialize<Tally>(Image("Score, T", renamedAndRemoved))->count, 7);
}

TEST_F(BinarySerializerTest, UnsoundImagesSayWhatIsWrong) {
    // Each repetition is a count of one field, whose element 02 is a "next" without a type of its
    // own, so every level opens another Link inside the last.
    std::string runaway = Hex("02 00 00");
    for (int level = 0; level < 100'000; ++level) runaway += Hex("01 01 02 01 03 01 01");
    // The cases reuse Image's tables of four entries, so index 9 is out of range. The element kind
    // 63 is 99 in decimal. An unknown member such as "total" on a Link fails if its type is the
    // empty entry, because its value then cannot be skipped.
    const std::pair<std::string, const char*> cases[] = {
        {Image("Link, T", Hex("02 00 00 02 FF FF")), "A count of -1"},
        {Image("Link, T", Hex("02 00 00 04 FF FF FF 7F")), "A count of 2147483647"},
        {Image("Link, T", Hex("02 01 09 00 00")), "Index 9"},
        {Image("Link, T", Hex("63 00 00 00")), "cannot be element 99"},
        {Image("Link, T", Hex("02 00 00 01 01 09 01 03 01 01 01 05")), "Reference 5 is not defined"},
        {Image("Link, T", Hex("08 00 00 01 05 01 01 08 01 03 01 01 01 05 00")), "defined twice"},
        {Image("Link, T", Hex("02 00 00 01 01 02 01 03 01 03 00")), "cannot hold a Tally"},
        {Image("Link, T", Hex("02 00 00 01 01 06 01 02 01 01 01 00")), "Unable to resolve type of member 'total'"},
        {Image("Gone, T", Hex("02 00 00 00")), "Unable to resolve type of member 'Root'"},
        {Image("Halvenir.ISmartProperty, Core", Hex("02 00 00 00")), "Error during creating an object"},
        {Image("Link, T", runaway), "nested too deeply"},
    };
    for (const auto& [image, message] : cases) {
        EXPECT_THAT([&] { BinarySerializer::Deserialize<Link>(image); },
                    ThrowsMessage<DeserializingException>(HasSubstr(message)));
    }
    // Kept out of the loop because the exception differs: the image itself is sound, but its root
    // is a Tally and not a Link.
    EXPECT_THROW(BinarySerializer::Deserialize<Link>(Image("Tally, T", Hex("02 00 00 00"))), std::bad_cast);
    EXPECT_THROW(BinarySerializer::DeserializeFromString<Link>("not Base64!"), DeserializingException);
    // Empty text is no exception: the result is null and an error is logged.
    EXPECT_FALSE(BinarySerializer::DeserializeFromString<Link>(""));
    ExpectError("'input' is missing");
}

TEST_F(BinarySerializerTest, EveryTruncationFailsCleanly) {
    for (const auto& [image, type] : Images()) {
        for (size_t length = 1; length < image.size(); ++length) {
            // A copy of its own, so that the sanitizer sees any read past the end.
            const std::vector<char> cut(image.data(), image.data() + length);
            EXPECT_THROW(BinarySerializer::Deserialize(*type, {cut.data(), cut.size()}), DeserializingException)
                << length;
        }
    }
}

// The seed is fixed and the sequence of mt19937 is laid down by the standard, so a failing round
// can be repeated.
TEST_F(BinarySerializerTest, RandomCorruptionsLoadOrFailCleanly) {
    std::mt19937 random(1);
    for (const auto& [image, type] : Images()) {
        int failures = 0;
        for (int round = 0; round < 5000; ++round) {
            std::string corrupted = image;
            // Changes one to three bytes: round 3 changes one, round 4 two and round 5 three.
            for (int change = round % 3; change >= 0; --change) {
                // Small values are ids, sizes and indexes, and so get further.
                corrupted[random() % image.size()] = static_cast<char>(random() % (round % 2 ? 256 : 16));
            }
            try {
                const engine::Boxed loaded = BinarySerializer::Deserialize(*type, corrupted);
                if (loaded) {
                    // What did load has to stay near the original's size, so a corrupted count
                    // cannot blow the graph up unnoticed.
                    EXPECT_LT(BinarySerializer::Serialize(loaded.View()).size(), 2 * image.size());
                }
            } catch (const DeserializingException&) {
                ++failures;
            } catch (const std::bad_cast&) {
                ++failures;
            }
        }
        // Guards the test itself. With too few failures the changes would hardly matter, and with
        // nearly 5000 almost nothing would get far enough to load.
        EXPECT_THAT(failures, testing::AllOf(testing::Gt(1000), testing::Lt(4900)));
    }
    log.TakeErrors();
}

using BinarySerializerThreadsTest = BinarySerializerTest;

TEST_F(BinarySerializerThreadsTest, WorkersWriteTheGraphAsItWasAtTheCall) {
    const auto save = MakeSave();
    std::vector<std::string> expected, received;
    // big goes up right after each call, so a worker that read the live graph later would write a
    // number that belongs to another round.
    for (int round = 0; round < 4; ++round, ++save->big) {
        expected.push_back(BinarySerializer::SerializeToString(ValueOf(save)));
        BinarySerializer::SerializeToStringAsync(ValueOf(save), [&](std::optional<std::string> text) {
            EXPECT_TRUE(Utility::ThreadUtility::IsMainThread());
            received.push_back(text.value());
        });
    }
    EXPECT_THROW(BinarySerializer::SerializeAsync(ValueOf(save), nullptr), std::invalid_argument);

    BinarySerializer::JoinWorkers();
    // Joining the workers delivers nothing. The callbacks wait until the main thread invokes them,
    // and so received needs no lock.
    EXPECT_TRUE(received.empty());
    Utility::ThreadUtility::InvokeAwaitingCallbacks();
    // Workers may finish in any order, so the order of the texts is left open.
    EXPECT_THAT(received, testing::UnorderedElementsAreArray(expected));
}

}  // namespace
}  // namespace Halvenir::Serialization
