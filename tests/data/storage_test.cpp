/*
 * Tests what the data service leaves in the key-value store and how it reads that back, both in
 * the binary layout of chunks and in the layout with one key per property. Tests of Layouts run
 * once for each layout, while those of Storage are tied to one. They save, then often alter the
 * store directly, restart, and read through a new service. The damage tests share one rule: a save
 * that cannot be read is marked and dumped, ordinary saves leave it alone, and a reset makes the
 * container usable again.
 */
#include <cmath>

#include "data/binary/binary_serializer.h"
#include "data/binary/byte_stream.h"
#include "data/properties/property_data.h"
#include "data/providers/formatters.h"
#include "data/support/data_test.h"
#include "engine/platform/encoding.h"
#include "engine/platform/key_value_store.h"
#include "engine/support/full_disk.h"

using engine::KeyValueStore;
using Halvenir::Data::PropertyData;
using Halvenir::Data::PropertyDataMap;
using Halvenir::Serialization::BinarySerializer;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Storage : public DataTest {
protected:
    // Reads the outcome without waiting, so it relies on SaveImmediately reporting its result
    // before it returns.
    static bool SaveNow(const std::string& containerKey = "Local") {
        const Outcome outcome;
        Data()->SaveImmediately(containerKey, outcome);
        return outcome.HasSucceeded();
    }

    std::vector<std::filesystem::path> Dumps() const {
        // When there is no dump folder, the error code keeps the iterator from throwing and leaves
        // it at the end, so the result is an empty list.
        std::error_code ignored;
        const std::filesystem::directory_iterator files(DataFolder() / "DataContainerDump", ignored);
        return {begin(files), end(files)};
    }
};

/// What must hold in both layouts.
class Layouts : public Storage, public testing::WithParamInterface<bool> {
protected:
    static const std::string& Layout() { return GetParam() ? BinaryLayout : PerKeyLayout; }
    static const std::string& OtherLayout() { return GetParam() ? PerKeyLayout : BinaryLayout; }

    // Ann comes first and is in use after the first boot. Her identifier is empty, while the store
    // keys of Bob's data begin with "b#".
    void BootWithProfiles() {
        BootData(Container("Local", Layout()), R"("profiles": [{"key": "Ann", "uniqueIdentifier": ""},
                                                               {"key": "Bob", "uniqueIdentifier": "b"}])");
    }

    // Tells for each profile, in configured order, whether it is empty. The callback writes to a
    // local list, so the states must arrive before the call returns.
    static std::vector<bool> EmptyProfiles() {
        std::vector<bool> flags;
        Data()->GetProfilesStates([&](bool, const auto& states) {
            for (const auto& state : states) flags.push_back(state.isEmpty);
        });
        return flags;
    }

    /// After damage: a reset replaces what was damaged, so the next start finds a sound save.
    void ExpectAResetToLeaveASoundSave() {
        const Outcome reset;
        Data()->ClearAllAndReinitialize(reset);
        EXPECT_TRUE(Await(reset));
        EXPECT_TRUE(Data()->IsDataFormatCorrect("Local"));
        Number("score")->SetValue(12);
        EXPECT_TRUE(SaveNow());
        // The kill follows the save directly, so the 12 has to come from what that save wrote.
        RestartAfterKill();
        EXPECT_TRUE(Data()->IsDataFormatCorrect("Local"));
        EXPECT_EQ(Number("score")->Value(), 12);
        // The next round of a caller's loop expects exactly one dump of its own, so this round's
        // is removed.
        std::filesystem::remove_all(DataFolder() / "DataContainerDump");
    }
};

INSTANTIATE_TEST_SUITE_P(, Layouts, testing::Bool(), [](const auto& info) { return info.param ? "Binary" : "PerKey"; });

TEST_P(Layouts, KeepValuesOverARestart) {
    using Numbers = std::vector<int>;
    BootData(Container("Local", Layout()));
    Data()->SetPropertyValue<bool>("flag", true);
    Data()->SetPropertyValue<std::int64_t>("gold", 1LL << 60);
    Data()->SetPropertyValue<float>("health", 0.25f);
    // Holds what a text form could lose: a letter outside ASCII, quotes, a line break, and the
    // semicolon that separates the names in a key list.
    Data()->SetPropertyValue<std::string>("name", "Zoë \"Z\";\n");
    // Both lists start empty and therefore equal. If they were stored as one shared object, the 4
    // added to "laps" below would also turn up in "stars".
    Data()->GetProperty<Numbers>("laps");
    Data()->GetProperty<Numbers>("stars");
    RestartProgram();

    // Two lists that are equal must still be two lists, and an edit in place is saved though it raises no event.
    Data()->GetProperty<Numbers>("laps")->MutableValue().push_back(4);
    RestartProgram();
    EXPECT_TRUE(Data()->GetProperty<bool>("flag")->Value());
    EXPECT_EQ(Data()->GetProperty<std::int64_t>("gold")->Value(), 1LL << 60);
    EXPECT_EQ(Data()->GetProperty<float>("health")->Value(), 0.25f);
    EXPECT_EQ(Data()->GetProperty<std::string>("name")->Value(), "Zoë \"Z\";\n");
    EXPECT_THAT(Data()->GetProperty<Numbers>("laps")->Value(), ElementsAre(4));
    EXPECT_THAT(Data()->GetProperty<Numbers>("stars")->Value(), IsEmpty());
}

TEST_P(Layouts, MigrateFromTheOtherAtOnce) {
    BootData(Container("Local", OtherLayout()));
    Number("score")->SetValue(7);
    Stop();
    // Names the layout of the existing save first and the wanted one second. The boot itself has
    // to move the data over.
    BootData(Container("Local", OtherLayout() + "," + Layout()));
    EXPECT_EQ(Number("score")->Value(), 7);
    // Finding data in the old layout alone must not be taken for damage.
    EXPECT_THAT(Dumps(), IsEmpty());

    // From here on the new layout alone is configured, and the kill leaves no chance for a late
    // save, so the 7 must have been written in the new form before.
    WriteContent("Core/config.json", "{" + DataNode(Container("Local", Layout())) + "}");
    RestartAfterKill();
    EXPECT_EQ(Number("score")->Value(), 7);
    // The complete set of keys is compared, so a key left over from the old layout would fail the
    // test.
    if (GetParam()) {
        EXPECT_THAT(KeyValueStore::Keys(),
                    testing::UnorderedElementsAre("dict_formatter_meta_Local", "chunk_Local_0", "chunk_Local_digest"));
    } else {
        EXPECT_THAT(KeyValueStore::Keys(), testing::UnorderedElementsAre("dict_formatter_meta_Local", "score"));
    }
}

TEST_P(Layouts, KeepProfilesApart) {
    BootWithProfiles();
    Number("score")->SetValue(1);
    SaveNow();
    EXPECT_THAT(EmptyProfiles(), ElementsAre(false, true));
    Data()->SwitchProfile("Bob");
    // Bob has no score yet, and Number gives -1 for a property without a saved value. Ann's 1 must
    // not show through.
    EXPECT_EQ(Number("score")->Value(), -1);
    Number("score")->SetValue(2);

    // Bob's 2 was not saved explicitly, so the restart has to store it together with the choice of
    // profile.
    RestartProgram();
    EXPECT_EQ(Data()->CurrentProfileKey(), "Bob");
    EXPECT_EQ(Number("score")->Value(), 2);
    EXPECT_TRUE(KeyValueStore::HasKey("b#dict_formatter_meta_Local"));
    Data()->SwitchProfile("Ann");
    EXPECT_EQ(Number("score")->Value(), 1);
}

TEST_P(Layouts, ClearOneProfileForGoodAndGoOnSaving) {
    BootWithProfiles();
    Number("score")->SetValue(1);
    SaveNow();
    Data()->SwitchProfile("Bob");
    Number("score")->SetValue(2);
    SaveNow();

    // Ann's identifier is empty, like that of the internal container, which must not go with her.
    Data()->ClearProfileData("Ann");
    RestartAfterKill();
    // The internal container stores which profile is in use, so finding Bob here shows that it
    // outlived the clearing of Ann.
    EXPECT_EQ(Data()->CurrentProfileKey(), "Bob");
    EXPECT_THAT(EmptyProfiles(), ElementsAre(true, false));

    // Clears the profile that is in use. Values set afterwards must still be saved at quit, while
    // the old score stays gone.
    Data()->ClearProfileData("Bob");
    Number("lives")->SetValue(3);
    RestartProgram();
    EXPECT_EQ(Number("score")->Value(), -1);
    EXPECT_EQ(Number("lives")->Value(), 3);
}

TEST_P(Layouts, ForgetClearedDataAndSaveWhatComesAfter) {
    BootData(Container("Local", Layout()));
    Number("old")->SetValue(1);
    Number("again")->SetValue(1);
    SaveNow();
    const Outcome clear;
    Data()->Clear("Local", clear);
    EXPECT_TRUE(clear.HasSucceeded());
    // The key list has to go as well, since a list left behind would name missing keys and be
    // taken for damage.
    EXPECT_THAT(KeyValueStore::Keys(), IsEmpty());

    Number("again")->SetValue(2);
    // Saving one property into the emptied container has to leave a complete, readable save,
    // because the kill comes right after it.
    Data()->SavePropertyImmediately("again");
    RestartAfterKill();
    EXPECT_FALSE(Data()->ContainsPropertyKey("old"));
    EXPECT_EQ(Number("again")->Value(), 2);
}

TEST_P(Layouts, DeleteAllOfTheNamedPropertiesOrNone) {
    BootData(Container("Local", Layout()));
    for (const char* key : {"a", "b", "c"}) Number(key);
    SaveNow();
    // A key that is named twice or is unknown refuses the whole request. All three properties must
    // still be there afterwards, so that deleting two leaves one.
    for (const std::vector<std::string>& keys : {std::vector<std::string>{"a", "a"}, {"a", "unknown"}}) {
        const Outcome refusal;
        Data()->DeleteProperties(keys, refusal);
        EXPECT_TRUE(refusal.HasFailed());
    }
    const Outcome deletion;
    Data()->DeleteProperties({"a", "c"}, deletion);
    EXPECT_TRUE(Await(deletion));
    EXPECT_EQ(Data()->GetProperties("Local").size(), 1u);

    RestartAfterKill();
    EXPECT_EQ(Data()->GetProperties("Local").size(), 1u);
    EXPECT_TRUE(Data()->ContainsPropertyKey("b"));
}

TEST_P(Layouts, ReportAFailedWriteAndKeepTheOldSave) {
    BootData(Container("Local", Layout()));
    Number("score")->SetValue(1);
    SaveNow();
    std::string error;
    Data()->DataSaveError.AddUnowned([&](const std::string& text) { error = text; });
    Number("score")->SetValue(2);
    // The lambda limits the full disk to this one save, so the store can be written again by the
    // time of the restart.
    const bool isSaved = [] {
        const FullDisk fullDisk;
        return SaveNow();
    }();
    EXPECT_FALSE(isSaved);
    EXPECT_THAT(error, testing::HasSubstr("Save failed becase of provider error."));
    ExpectError("could not be written");

    // A kill rather than a normal quit, so that the 2 still in memory gets no second chance to be
    // saved.
    RestartAfterKill();
    EXPECT_EQ(Number("score")->Value(), 1);
}

TEST_P(Layouts, StartWithAnUndecodableSaveAndLeaveItAlone) {
    const std::string storeKey = GetParam() ? "chunk_Local_0" : "score";
    // The texts fail at different depths: "garbage" has seven letters and is not whole Base64,
    // "AAAA" is valid Base64 for three zero bytes, and the last is a well-formed record whose
    // property is null.
    std::vector<std::string> texts = {"garbage", "AAAA", "{}", "null", R"({"property":null,"version":0})"};
    if (GetParam()) {
        // Sound images of nothing, of a missing record and of a record without its property.
        Kestrow::Serialization::ByteWriter nothing;
        for (const std::string& name : {std::string("Root"), engine::TypeOf<PropertyDataMap>().QualifiedName()}) {
            nothing.WriteNumber(1);
            nothing.WriteHeaderText(name);
        }
        // The length is passed along because the text contains zero bytes, at which a plain C
        // string would end.
        nothing.WriteRaw(std::string_view("\5\0\0", 3));
        texts.push_back(engine::ToBase64(nothing.bytes));
        // The first record is a null pointer, the second exists but has no property set.
        for (auto record : {std::shared_ptr<PropertyData>(), std::make_shared<PropertyData>()}) {
            texts.push_back(BinarySerializer::SerializeToString(engine::ValueOf(PropertyDataMap{{"score", record}})));
        }
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        BootData(Container("Local", Layout()));
        // A list that names the key is needed for the load to reach the text at all. It names no
        // digest, so decoding is what has to find the fault.
        KeyValueStore::SetString("dict_formatter_meta_Local", storeKey);
        KeyValueStore::SetString(storeKey, text);
        KeyValueStore::Flush();
        RestartAfterKill();
        EXPECT_TRUE(Core::IsInitialized());
        EXPECT_FALSE(Data()->IsDataFormatCorrect("Local"));
        ExpectError("Marking container as corrupted");
        ASSERT_EQ(Dumps().size(), 1u);
        // The sizes match because the dump keeps the undecodable text as it was.
        EXPECT_EQ(std::filesystem::file_size(Dumps()[0]), text.size());

        // While the container is marked, both a save and a deletion are refused, as either could
        // write over the old text. The normal restart below shows that quitting does not write
        // over it either.
        Number("lives")->SetValue(1);
        EXPECT_FALSE(SaveNow());
        const Outcome deletion;
        Data()->DeleteProperty("lives", deletion);
        EXPECT_TRUE(deletion.HasFailed());
        RestartProgram();
        EXPECT_EQ(KeyValueStore::GetString(storeKey), text);

        const Outcome reset;
        Data()->ClearAllAndReinitialize(reset);
        EXPECT_TRUE(Await(reset));
        EXPECT_TRUE(Data()->IsContainerInitialized("Local"));
        // Empties the log, so the errors of this round cannot satisfy the expectations of the
        // next.
        log.TakeErrors();
    }
}

// No save writes a value that is not text, nor an empty one, under the key list or a listed key.
TEST_P(Layouts, TakeAStoredValueOfAnotherKindForDamageAndLeaveItAlone) {
    const std::string listKey = "dict_formatter_meta_Local";
    const std::string dataKey = GetParam() ? "chunk_Local_0" : "score";
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> values = {
        // The store writes a NaN as null.
        {"null", [](const std::string& key) { KeyValueStore::SetFloat(key, std::nanf("")); }},
        {"integer", [](const std::string& key) { KeyValueStore::SetInt(key, 5'217); }},
        {"empty text", [](const std::string& key) { KeyValueStore::SetString(key, ""); }},
    };
    // Makes six rounds, with each of the three kinds put once in place of the key list and once in
    // place of the data.
    for (const std::string& damagedKey : {listKey, dataKey}) {
        for (const auto& [kind, write] : values) {
            SCOPED_TRACE(damagedKey + " holds " + kind);
            BootData(Container("Local", Layout()));
            Number("score")->SetValue(5'217);
            ASSERT_TRUE(SaveNow());
            // The key that was not damaged must keep its text too, so that text is remembered for
            // the comparison after the restarts.
            const std::string intactKey = damagedKey == listKey ? dataKey : listKey;
            const std::string intact = KeyValueStore::GetString(intactKey);
            write(damagedKey);
            KeyValueStore::Flush();
            // Kinds are compared rather than values, because a NaN is not equal even to itself.
            const engine::StoredKind damagedKind = KeyValueStore::KindOf(damagedKey);

            RestartAfterKill();
            EXPECT_FALSE(Data()->IsDataFormatCorrect("Local"));
            ExpectError("which no save writes");
            EXPECT_EQ(Dumps().size(), 1u);
            // Changes the value so that a save would have something new to write, and then expects
            // it to be refused.
            Number("score")->SetValue(0);
            EXPECT_FALSE(SaveNow());
            log.TakeErrors();
            RestartProgram();
            EXPECT_EQ(KeyValueStore::KindOf(damagedKey), damagedKind);
            EXPECT_EQ(KeyValueStore::GetString(intactKey), intact);
            log.TakeErrors();
            ExpectAResetToLeaveASoundSave();
        }
    }
}

// The key list is written with the keys that it names, so one that names a key that is not there, or a chunk that no
// list names, is damage: taken for an empty container, it would have the next save write over the old one.
TEST_P(Layouts, TakeAKeyListThatDoesNotMatchTheStoredKeysForDamageAndLeaveThemAlone) {
    const std::string listKey = "dict_formatter_meta_Local";
    const std::string dataKey = GetParam() ? "chunk_Local_0" : "score";
    // Renames the key list with its text intact. The copy has to be made before the old key is
    // deleted.
    const auto moveList = [&](const std::string& key) {
        KeyValueStore::SetString(key, KeyValueStore::GetString(listKey));
        KeyValueStore::DeleteKey(listKey);
    };
    // The damages are closures, because each one must be done later, to the fresh and sound save
    // of its own round.
    std::vector<std::pair<std::string, std::function<void()>>> damages = {
        {"a list that names another key",
         [&] { KeyValueStore::SetString(listKey, GetParam() ? "chunk_Local_1" : "scorf"); }},
        {"a list that names one key too many",
         [&] { KeyValueStore::SetString(listKey, dataKey + ";" + dataKey + "x"); }},
    };
    // In the per-key layout any key may be a property's, so only a list can tell which are the container's.
    if (GetParam()) {
        damages.emplace_back("a renamed list", [&] { moveList("dict_formatter_meua_Local"); });
        // Which also reads as the list of another container.
        damages.emplace_back("a list renamed by a suffix", [&] { moveList("dict_formatter_meta_Local_x"); });
        // The chunk itself is still stored here, so the missing list must not make the container
        // look new and empty.
        damages.emplace_back("no list", [&] { KeyValueStore::DeleteKey(listKey); });
        damages.emplace_back("a chunk that the list leaves out",
                             [&] { KeyValueStore::SetString("chunk_Local_1", "AAAA"); });
    }
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        BootData(Container("Local", Layout()));
        Number("score")->SetValue(5'217);
        ASSERT_TRUE(SaveNow());
        // None of the damages touches this key, so its text must be the same after both restarts.
        const std::string stored = KeyValueStore::GetString(dataKey);
        damage();
        KeyValueStore::Flush();

        RestartAfterKill();
        EXPECT_FALSE(Data()->IsDataFormatCorrect("Local"));
        ExpectError("Marking container as corrupted");
        ASSERT_EQ(Dumps().size(), 1u);
        // What the chunks hold is kept in the dump.
        if (GetParam()) {
            // The size is a lower bound, as the dump may hold more than this one chunk.
            EXPECT_GE(std::filesystem::file_size(Dumps()[0]), stored.size());
        }
        Number("score")->SetValue(0);
        EXPECT_FALSE(SaveNow());
        log.TakeErrors();
        RestartProgram();
        EXPECT_EQ(KeyValueStore::GetString(dataKey), stored);
        log.TakeErrors();
        ExpectAResetToLeaveASoundSave();
    }
}

// When this fails, the saves of all players have become unreadable or will be written in another form.
TEST_F(Storage, ReadsAndWritesTheStoredFormsOfEarlierVersions) {
    // Kept as a literal on purpose: an image made by the current serializer would merely compare
    // the code with itself.
    const std::string image =
        "AQUBBFJvb3QAAQhwcm9wZXJ0eQELc3RvcmVkVmFsdWUBB3ZlcnNpb24BCwFETWFwYDJbW1N0cmluZywgUnVudGltZV0sW0hhbHZlbmlyLkRh"
        "dGEuUHJvcGVydHlEYXRhLCBEYXRhXV0sIFJ1bnRpbWUBD1N0cmluZywgUnVudGltZQEgSGFsdmVuaXIuRGF0YS5Qcm9wZXJ0eURhdGEsIERh"
        "dGEAATBIYWx2ZW5pci5TbWFydFByb3BlcnR5YDFbW0ludDY0LCBSdW50aW1lXV0sIENvcmUBMEhhbHZlbmlyLlNtYXJ0UHJvcGVydHlgMVtb"
        "RmxvYXQsIFJ1bnRpbWVdXSwgQ29yZQEvSGFsdmVuaXIuU21hcnRQcm9wZXJ0eWAxW1tCb29sLCBSdW50aW1lXV0sIENvcmUBMEhhbHZlbmly"
        "LlNtYXJ0UHJvcGVydHlgMVtbSW50MzIsIFJ1bnRpbWVdXSwgQ29yZQExSGFsdmVuaXIuU21hcnRQcm9wZXJ0eWAxW1tTdHJpbmcsIFJ1bnRp"
        "bWVdXSwgQ29yZQFDSGFsdmVuaXIuU21hcnRQcm9wZXJ0eWAxW1tMaXN0YDFbW0ludDMyLCBSdW50aW1lXV0sIFJ1bnRpbWVdXSwgQ29yZQEO"
        "SW50MzIsIFJ1bnRpbWUDAAABAQECAAEGBgEBAQMBBGdvbGQCAQEBAwECAgECAQQBAQYBAwEDAQDyBSoBAAAABgEEAQMBAAAAAAYBAQEDAQZo"
        "ZWFsdGgCAQEBAwECAgECAQUBAQYBAwEDAQAAQD8GAQQBAwEAAAAABgEBAQMBB2lzUmF0ZWQCAQEBAwECAgECAQYBAQYBAwEDAQEGAQQBAwEA"
        "AAAABgEBAQMBBWxldmVsAgEBAQMBAgIBAgEHAQEGAQMBAwEMAAAABgEEAQMBAAAAAAYBAQEDAQRuYW1lAgEBAQMBAgIBAgEIAQEGAQMBAwEE"
        "Wm/DqwYBBAEDAQAAAAAGAQEBAwEFdGFza3MCAQEBAwECAgECAQkBAQEBAwEDAQoAAQIGAQEBAwEBAAAABgEBAQMBAgAAAAYBBAEDAQAAAAA=";
    const std::string profile =
        R"({"property":{"core_InstanceType":"Halvenir.SmartProperty`1[[String, Runtime]], Core",)"
        R"("storedValue":"b"},"version":0})";
    // The store is filled before the boot, which reads it. In this configuration the store keys of
    // "Internal" carry -1 and those of "Local" carry 0 in place of the container's name.
    KeyValueStore::SetString("dict_formatter_meta_-1", "dataServiceCurrentProfileId");
    KeyValueStore::SetString("dataServiceCurrentProfileId", profile);
    // The store key has the prefix of Bob's profile, but the chunk named inside the list does not.
    KeyValueStore::SetString("b#dict_formatter_meta_0", "chunk_0_0");
    KeyValueStore::SetString("b#chunk_0_0", image);
    Boot(R"({"data": {"profiles": [{"key": "Bob", "uniqueIdentifier": "b"}]}})");

    // The boot names no profile to use. Bob is found through the stored record, whose value "b" is
    // his identifier.
    EXPECT_EQ(Data()->CurrentProfileKey(), "Bob");
    EXPECT_EQ(Data()->GetProperty<bool>("isRated")->Value(), true);
    EXPECT_EQ(Data()->GetProperty<std::int64_t>("gold")->Value(), 5'000'000'000);
    EXPECT_EQ(Data()->GetProperty<float>("health")->Value(), 0.75f);
    EXPECT_EQ(Data()->GetProperty<int>("level")->Value(), 12);
    EXPECT_EQ(Data()->GetProperty<std::string>("name")->Value(), "Zoë");
    EXPECT_THAT(Data()->GetProperty<std::vector<int>>("tasks")->Value(), ElementsAre(1, 2));

    // Removes the texts that were just read, so the comparisons below hold only if the saves write
    // the same texts again, byte for byte.
    KeyValueStore::DeleteKey("b#chunk_0_0");
    KeyValueStore::DeleteKey("dataServiceCurrentProfileId");
    SaveNow();
    SaveNow("Internal");
    EXPECT_EQ(KeyValueStore::GetString("b#chunk_0_0"), image);
    EXPECT_EQ(KeyValueStore::GetString("dataServiceCurrentProfileId"), profile);
    // A save of this version adds the digest of the text, which those had not.
    EXPECT_EQ(KeyValueStore::GetString("b#dict_formatter_meta_0"), "chunk_0_0;chunk_0_digest");
    EXPECT_EQ(KeyValueStore::GetString("b#chunk_0_digest"), engine::Md5Hex(image));
}

TEST_F(Storage, TakesATextThatNoLongerMatchesItsDigestForDamageAndLeavesItAlone) {
    Boot();
    Data()->SetPropertyValue<std::int64_t>("gold", 101);
    ASSERT_TRUE(SaveNow());
    // One letter of the Base64 text changed for another, which decodes as well as it did.
    std::string text = KeyValueStore::GetString("chunk_0_0");
    const std::string image = *engine::FromBase64(text);
    // Looks for the stored 101, which is 0x65 followed by seven zero bytes, lowest byte first. The
    // search starts at the property's name, so an equal run of bytes before it is not taken by
    // mistake.
    const std::size_t gold = image.find(std::string("\x65\0\0\0\0\0\0\0", 8), image.find("gold"));
    ASSERT_NE(gold, std::string::npos);
    // Base64 turns three bytes into four letters, and the second letter holds bits of the first
    // two bytes of its group. For gold = 100 the group is 104 / 3 = 34 and the letter 137, which
    // covers bytes 102 and 103. Whatever the remainder, those two bytes lie between gold + 2 and
    // gold + 5, so the change falls inside the eight bytes of the number.
    char& letter = text.at((gold + 4) / 3 * 4 + 1);
    // Those bytes are zero, so the letter is an A and becomes a B. The text still decodes, but to
    // another number, which the digest alone can reveal.
    letter = letter == 'A' ? 'B' : 'A';
    ASSERT_TRUE(engine::FromBase64(text));
    KeyValueStore::SetString("chunk_0_0", text);
    KeyValueStore::Flush();

    RestartAfterKill();
    EXPECT_FALSE(Data()->IsDataFormatCorrect("Local"));
    ExpectError("does not match its digest");
    EXPECT_EQ(Dumps().size(), 1u);
    EXPECT_FALSE(SaveNow());
    log.TakeErrors();
    // A normal quit must not replace the damaged text either.
    RestartProgram();
    EXPECT_EQ(KeyValueStore::GetString("chunk_0_0"), text);

    const Outcome reset;
    Data()->ClearAllAndReinitialize(reset);
    EXPECT_TRUE(Await(reset));
    log.TakeErrors();
    EXPECT_TRUE(Data()->IsDataFormatCorrect("Local"));
}

TEST_F(Storage, CutsALongImageIntoChunksAndDropsThoseLeftOver) {
    constexpr auto ChunkSize = Halvenir::Data::StringContainerToDictionaryProviderFormatter::MaxStringLength;
    Boot();
    // Returns the key list after the save, which shows how many chunks were written and in what
    // order they are named.
    const auto saveText = [](std::size_t size) {
        Data()->SetPropertyValue<std::string>("text", std::string(size, 'x'));
        SaveNow();
        return KeyValueStore::GetString("dict_formatter_meta_0");
    };
    // Base64 lengthens the text by a third, so 2 chunk sizes become about 2.67 and need three
    // chunks. In the same way, the single chunk size saved further down becomes about 1.33 and
    // needs two.
    EXPECT_EQ(saveText(2 * ChunkSize), "chunk_0_0;chunk_0_1;chunk_0_2;chunk_0_digest");
    EXPECT_EQ(KeyValueStore::GetString("chunk_0_1").size(), 262139u);
    EXPECT_EQ(saveText(1), "chunk_0_0;chunk_0_digest");
    // A chunk that the list no longer names would count as damage at the next start, so a shorter
    // save has to delete it.
    EXPECT_FALSE(KeyValueStore::HasKey("chunk_0_1"));
    // Names already in the list keep their place and new ones are added at the end, so the digest
    // stands before the second chunk. The restart below shows that the text is still read whole.
    EXPECT_EQ(saveText(ChunkSize), "chunk_0_0;chunk_0_digest;chunk_0_1");
    RestartAfterKill();
    EXPECT_EQ(Data()->GetProperty<std::string>("text")->Value().size(), ChunkSize);
}

TEST_F(Storage, RefusesAKeyThatWouldBreakTheKeyList) {
    BootData(Container("Local", PerKeyLayout));
    Number("score")->SetValue(1);
    SaveNow();
    // The list joins its keys with semicolons, so this one would be read back as the two keys "a"
    // and "b".
    Number("a;b");
    EXPECT_FALSE(SaveNow());
    Number("score")->SetValue(2);
    // The bad key is still in the container, but it must not stop another property from being
    // saved by itself.
    Data()->SavePropertyImmediately("score");
    RestartProgram();
    EXPECT_EQ(Number("score")->Value(), 2);
}

TEST_F(Storage, ClearsAContainerThatWasNeverLoaded) {
    BootData(Container("Local"));
    Number("score");
    // The data of the first boot is in the store, but this boot does not load it. Clearing must
    // find its keys all the same.
    BootData(Container("Local", BinaryLayout, R"("initializeAutomatically": false)"));
    Data()->ClearAll();
    EXPECT_THAT(KeyValueStore::Keys(), IsEmpty());
}

TEST_F(Storage, RestartsButKeepsTheDataWhenClearingIsNotAllowed) {
    BootData(Container("Local"), R"("allowClear": false, "saveAllDataOnDeinitialization": true)");
    Number("score")->SetValue(1);
    // A weak pointer shows whether the old service is gone without keeping it alive itself.
    const std::weak_ptr<Halvenir::Data::IDataService> before = Data();
    const Outcome reset;
    Data()->ClearAndReinitialize("Local", reset);
    // The refused clearing is reported as a failure, although the restart takes place and the
    // score is still there.
    EXPECT_FALSE(Await(reset));
    EXPECT_EQ(Number("score")->Value(), 1);
    // The old service has these two frames to be released before the check.
    RunFrames(2);
    EXPECT_TRUE(before.expired());
}

}  // namespace
