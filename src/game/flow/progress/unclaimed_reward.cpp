#include "game/flow/progress/unclaimed_reward.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include <fmt/format.h>

#include "core/core.h"
#include "core/log.h"
#include "engine/math/scalar.h"
#include "engine/platform/encoding.h"
#include "engine/platform/key_value_store.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/progress/run_reward.h"
#include "game/flow/progress/stored_progress.h"
#include "store/store.h"

namespace UnclaimedReward {

namespace {

using engine::KeyValueStore;

/// The digest of the offer and of the balance that it is to be paid into, written with each offer: an offer changed on
/// disk, or one that a salvage put beside the balance of another save, no longer matches it.
constexpr std::string_view CheckKey = "user unclaimedReward check";

std::string CheckOf(int gold) {
    return engine::Md5Hex(fmt::format("{0} {1}", gold, Core::Store()->GetCurrencyCount()));
}

void Store(int gold) {
    StoredProgress::Write(GlobalString::user_unclaimedReward, gold);
    StoredProgress::WriteText(CheckKey, CheckOf(gold));
}

/// Whether the offer that the last game left checks out with the balance. One that does not is damage, and is
/// forgotten.
bool ChecksOut(int gold) {
    const bool isChecked = KeyValueStore::KindOf(CheckKey) == engine::StoredKind::String;
    // A save from before the check was written has none.
    if (!isChecked && !StoredProgress::WasWritten(CheckKey)) return true;
    if (isChecked && KeyValueStore::GetString(CheckKey) == CheckOf(gold)) return true;
    StoredProgress::Refuse(
        GlobalString::user_unclaimedReward, 0,
        fmt::format("does not check out with the balance of {0} gold", Core::Store()->GetCurrencyCount()));
    return false;
}

}  // namespace

void Offer(float gold) {
    Store(engine::ToInt(gold));
    KeyValueStore::Flush();
}

void Pay(float gold) {
    // The offer goes first, in memory: the balance saves itself as it changes, and takes it to disk in one flush.
    Store(0);
    Core::Store()->AddCurrency(engine::ToInt<std::int64_t>(gold));
    KeyValueStore::Flush();
}

void PayLeftOver() {
    const int gold = StoredProgress::Read(GlobalString::user_unclaimedReward, 0, 0, std::numeric_limits<int>::max());
    if (gold <= 0 || !Core::Store() || !CanKeepGold() || !ChecksOut(gold)) return;
    Halvenir::Log::InfoFormat("The last game ended on its end screen; its reward of {0} gold is paid now.", gold);
    Pay(static_cast<float>(gold));
}

}  // namespace UnclaimedReward
