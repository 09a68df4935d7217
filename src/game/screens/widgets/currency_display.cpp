/*
 * Two labels show a store balance as text, and both listen to the store's CurrencyCountChanged
 * while enabled, ignoring currencies other than their own. CurrencyDisplay waits for an
 * initialized store, then subscribes, writes the balance and counts towards each new one.
 * CurrencyCounter needs the store at once and writes each new balance directly.
 */
#include "game/screens/widgets/currency_display.h"

#include <fmt/format.h>

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/math/scalar.h"
#include "game/flow/helpers/task_utils.h"
#include "game/screens/widgets/count_up.h"
#include "store/store.h"

namespace UI {

void CurrencyDisplay::Describe(engine::Type<CurrencyDisplay>& type) {
    type.Field("currency", &CurrencyDisplay::currency);
    type.Field("label", &CurrencyDisplay::label).Attribute(engine::Required{});
    type.Field("image", &CurrencyDisplay::image);
    type.Field("duration", &CurrencyDisplay::duration);
}

void CurrencyDisplay::Refresh() {
    Write(Core::Store()->GetCurrencyCount(currency));
}

void CurrencyDisplay::OnEnable() {
    updateLabelRoutine = Start(FollowStore());
}

// One handle holds either the wait for the store or a running count, so stopping it also keeps a
// display disabled early from subscribing later. A count cut short may leave the image swollen,
// hence the scale reset.
void CurrencyDisplay::OnDisable() {
    updateLabelRoutine.Stop();
    if (image) image->Owner().SetLocalScale(engine::Vec3(1));
    if (const auto store = Core::Store()) store->CurrencyCountChanged.RemoveAll(this);
}

engine::Routine CurrencyDisplay::FollowStore() {
    const std::function<bool()> hasStore = [] { return Core::Store() && Core::Store()->IsInitialized(); };
    co_await TaskUtils::WaitUntil(hasStore);
    Core::Store()->CurrencyCountChanged.Add(this, &CurrencyDisplay::OnCurrencyCountChanged);
    Refresh();
}

void CurrencyDisplay::OnCurrencyCountChanged(const std::string& currencyId, std::int64_t value) {
    if (currencyId != currency) return;
    // The old count must end first, or two would write to the label. The new one starts from the
    // number on show: a count from 100 to 200 stopped at 150 by a balance of 300 goes on from 150
    // to 300.
    updateLabelRoutine.Stop();
    updateLabelRoutine = Start(CountTo(value));
}

engine::Routine CurrencyDisplay::CountTo(std::int64_t value) {
    const CountUp count{static_cast<double>(displayedValue), static_cast<double>(value), duration, image};
    const std::function<void(double)> show = [this](double reached) { Write(engine::ToInt<std::int64_t>(reached)); };
    co_await count.Run(show);
    // Ends on the store's own number, whatever the last rounded step wrote.
    Refresh();
}

void CurrencyDisplay::Write(std::int64_t value) {
    displayedValue = value;
    label->SetText(fmt::to_string(value));
}

}  // namespace UI

void CurrencyCounter::Describe(engine::Type<CurrencyCounter>& type) {
    type.Field("currency", &CurrencyCounter::currency);
    type.Field("valueText", &CurrencyCounter::valueText).Attribute(engine::Required{});
    type.Method("TESTAddCurrency", &CurrencyCounter::TESTAddCurrency);
}

void CurrencyCounter::UpdateValue(std::int64_t value) {
    valueText->SetText(fmt::to_string(value));
}

void CurrencyCounter::TESTAddCurrency() {
    constexpr int Gift = 100;
    Core::Store()->AddCurrency(currency, Gift);
}

void CurrencyCounter::OnEnable() {
    const auto store = Core::Store();
    if (!store) throw std::logic_error("A currency counter was enabled before the store.");
    store->CurrencyCountChanged.Add(this, &CurrencyCounter::OnCurrencyCountChanged);
    UpdateValue(store->GetCurrencyCount(currency));
}

void CurrencyCounter::OnDisable() {
    // The store may already be gone when the object is disabled.
    if (const auto store = Core::Store()) store->CurrencyCountChanged.RemoveAll(this);
}

void CurrencyCounter::OnCurrencyCountChanged(const std::string& currencyId, std::int64_t value) {
    if (currencyId == currency) UpdateValue(value);
}
