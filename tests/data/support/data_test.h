#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/support/core_test.h"
#include "data/data.h"

/// Remembers what a callback of the data layer was told, and fails the test if it is told twice.
class Outcome {
public:
    void operator()(bool hasSucceeded) const;
    void operator()(const std::string&, bool hasSucceeded) const { (*this)(hasSucceeded); }

    bool IsKnown() const { return result->has_value(); }
    bool HasSucceeded() const { return *result == true; }
    bool HasFailed() const { return *result == false; }

private:
    std::shared_ptr<std::optional<bool>> result = std::make_shared<std::optional<bool>>();
};

/// The fixture of tests that need saved data, on the real store in a temporary folder.
class DataTest : public CoreTest {
protected:
    static const std::string BinaryLayout;
    static const std::string PerKeyLayout;

    DataTest();

    /// A container for `DataNode`, whose key is its data identifier too. `members` are added as they stand.
    static std::string Container(std::string_view key, std::string_view history = BinaryLayout,
                                 std::string_view members = {});
    /// The member "data" of a configuration.
    static std::string DataNode(std::string_view containers, std::string_view members = {});
    void BootData(std::string_view containers, std::string_view members = {});

    /// Starts the program again with only what is on disk at this moment, as if it had been killed.
    void RestartAfterKill();
    /// Runs frames until the callback has been called, and answers whether it was told of success.
    bool Await(const Outcome& outcome);

    static std::shared_ptr<Halvenir::Data::IDataService> Data() { return Core::Data(); }
    /// An integer property, which is -1 when it is new.
    static std::shared_ptr<Halvenir::SmartProperty<int>> Number(const std::string& key,
                                                                const std::string& containerKey = "Local");
};
