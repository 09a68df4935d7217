#include "game/flow/progress/unclaimed_reward.h"

#include <cstdint>
#include <limits>

#include "core/core.h"
#include "core/log.h"
#include "engine/math/scalar.h"
#include "engine/platform/key_value_store.h"
#include "game/flow/boot/global_string.h"
#include "game/flow/progress/run_reward.h"
#include "game/flow/progress/stored_progress.h"
#include "store/store.h"

namespace UnclaimedReward {

namespace {

int Stored() {
    return StoredProgress::Read(GlobalString::user_unclaimedReward, 0, 0, std::numeric_limits<int>::max());
}

}  // namespace

void Offer(float gold) {
    StoredProgress::Write(GlobalString::user_unclaimedReward, engine::ToInt(gold));
    engine::KeyValueStore::Flush();
}

void Pay(float gold) {
    // The offer goes first, in memory: the balance saves itself as it changes, and takes it to disk in one flush.
    StoredProgress::Write(GlobalString::user_unclaimedReward, 0);
    Core::Store()->AddCurrency(engine::ToInt<std::int64_t>(gold));
    engine::KeyValueStore::Flush();
}

void PayLeftOver() {
    const int gold = Stored();
    if (gold <= 0 || !Core::Store() || !CanKeepGold()) return;
    Halvenir::Log::InfoFormat("The last game ended on its end screen; its reward of {0} gold is paid now.", gold);
    Pay(static_cast<float>(gold));
}

}  // namespace UnclaimedReward
