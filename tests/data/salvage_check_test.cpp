/*
 * Checks that UnsoundContainerKeys names nothing for a sound container and the complete set of
 * keys for a damaged one, using entries built by hand instead of a real store.
 */
#include "data/providers/salvage_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/encoding.h"

namespace {

using Halvenir::Data::UnsoundContainerKeys;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// A container as the store holds it: its list, two chunks and their digest, under a profile's prefix.
engine::StoredEntries Stored(const std::string& prefix = {}) {
    // The digest covers the chunk texts joined in list order, and the list names its keys without
    // the prefix. The last entry belongs to no container and must not be reported.
    return {
        {prefix + "dict_formatter_meta_0", std::string("chunk_0_0;chunk_0_1;chunk_0_digest")},
        {prefix + "chunk_0_0", std::string("first")},
        {prefix + "chunk_0_1", std::string("second")},
        {prefix + "chunk_0_digest", engine::Md5Hex("firstsecond")},
        {"user lastPlayedLevelIndex", 3},
    };
}

TEST(SalvageCheck, NamesEveryKeyOfAContainerThatDoesNotCheckOutAndNoOther) {
    EXPECT_THAT(UnsoundContainerKeys(Stored()), IsEmpty());
    EXPECT_THAT(UnsoundContainerKeys(Stored("player#")), IsEmpty());

    engine::StoredEntries missing = Stored();
    // The erased chunk is still reported, because the list names it.
    missing.erase("chunk_0_1");
    EXPECT_THAT(UnsoundContainerKeys(missing),
                UnorderedElementsAre("dict_formatter_meta_0", "chunk_0_0", "chunk_0_1", "chunk_0_digest"));

    engine::StoredEntries changed = Stored("player#");
    changed["player#chunk_0_1"] = std::string("Second");
    EXPECT_THAT(UnsoundContainerKeys(changed), UnorderedElementsAre("player#dict_formatter_meta_0", "player#chunk_0_0",
                                                                    "player#chunk_0_1", "player#chunk_0_digest"));

    // A save from before there was a digest is read as it is.
    engine::StoredEntries undigested = Stored();
    undigested.erase("chunk_0_digest");
    // The list has to drop the digest too, or it would name a missing key and count as damaged.
    undigested["dict_formatter_meta_0"] = std::string("chunk_0_0;chunk_0_1");
    EXPECT_THAT(UnsoundContainerKeys(undigested), IsEmpty());
}

}  // namespace
