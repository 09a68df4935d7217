/*
 * Writes the JSON of a data configuration piece by piece, starts the program on it and waits for
 * what the data layer answers. The text of `Container` goes into `DataNode`, whose member
 * `BootData` wraps in braces for `Boot`. A test then hands an `Outcome` to a call as its callback
 * and passes the same object to `Await`.
 */
#include "data/support/data_test.h"

#include "data/types.h"

namespace fs = std::filesystem;

void Outcome::operator()(bool hasSucceeded) const {
    EXPECT_FALSE(IsKnown()) << "A callback was called twice.";
    *result = hasSucceeded;
}

const std::string DataTest::BinaryLayout = R"({
    "providerTypeName": "Halvenir.Data.KeystashDataProvider",
    "formatterTypeName": "Halvenir.Data.StringContainerToDictionaryProviderFormatter"})";

const std::string DataTest::PerKeyLayout = R"({
    "providerTypeName": "Halvenir.Data.KeystashDataProvider",
    "formatterTypeName": "Halvenir.Data.DictionaryContainerFormatter", "serializationFormat": "Json"})";

DataTest::DataTest() {
    Halvenir::Data::RegisterDataTypes();
}

std::string DataTest::Container(std::string_view key, std::string_view history, std::string_view members) {
    // Doubled braces come out as single ones. The comma of `{2}` appears only when there are
    // members, as JSON takes none before a closing brace.
    return fmt::format(
        R"({{"key": "{0}", "uniqueDataIdentifier": "{0}", "dataContainerDefinitionHistory": [{1}]{2}{3}}})", key,
        history, members.empty() ? "" : ", ", members);
}

std::string DataTest::DataNode(std::string_view containers, std::string_view members) {
    return fmt::format(R"("data": {{"defaultCloudDataContainerKey": "Local", "dataContainers": [{0}]{1}{2}}})",
                       containers, members.empty() ? "" : ", ", members);
}

void DataTest::BootData(std::string_view containers, std::string_view members) {
    Boot("{" + DataNode(containers, members) + "}");
}

void DataTest::RestartAfterKill() {
    const TemporaryFolder disk;
    // The copy comes before `Stop`, so that what stopping may still write is gone when the folder
    // is put back.
    fs::copy(DataFolder(), disk.Path(), fs::copy_options::recursive);
    Stop();
    fs::remove_all(DataFolder());
    fs::copy(disk.Path(), DataFolder(), fs::copy_options::recursive);
    RestartProgram();
}

bool DataTest::Await(const Outcome& outcome) {
    EXPECT_TRUE(RunUntilOtherThreads([&] { return outcome.IsKnown(); })) << "A callback was never called.";
    // An outcome still unknown is not equal to true, so a wait in vain answers false.
    return outcome.HasSucceeded();
}

std::shared_ptr<Halvenir::SmartProperty<int>> DataTest::Number(const std::string& key,
                                                               const std::string& containerKey) {
    return Data()->GetProperty<int>(key, -1, containerKey);
}
