/*
 * Tells the player about two kinds of trouble with the save. SaveNotice polls CurrentSaveTrouble
 * each frame and shows a line for as long as there is trouble. SaveDamageNotice reports damage in
 * a dialog, either from a routine that waits until the screen is uncovered or from TellBeforeARun.
 * Both ways go through Tell, which forgets the damage once it has a dialog, so that one report is
 * enough.
 */
#include "game/screens/widgets/save_notice.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/log.h"
#include "data/data.h"
#include "engine/canvas/pointer.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/input/input.h"
#include "engine/platform/key_value_store.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/progress/attribute_holder.h"
#include "game/flow/progress/levels_helper.h"
#include "game/flow/progress/stored_progress.h"
#include "game/vehicles/car/vehicle.h"
#include "store/store.h"
#include "ui/localization/localization.h"
#include "ui/windows/predefined_windows.h"

SaveTrouble CurrentSaveTrouble() {
    if (!CanKeepGold()) return SaveTrouble::Damaged;
    switch (engine::KeyValueStore::Trouble()) {
        case engine::StoreTrouble::None: return SaveTrouble::None;
        case engine::StoreTrouble::DiskFull: return SaveTrouble::DiskFull;
        case engine::StoreTrouble::WriteFailed: return SaveTrouble::WriteFailed;
    }
    // Reached only by a value outside the listed ones, which counts as a failed write rather than
    // as no trouble.
    return SaveTrouble::WriteFailed;
}

void SaveNotice::Describe(engine::Type<SaveNotice>& type) {
    type.Field("notice", &SaveNotice::notice);
    type.Field("label", &SaveNotice::label).Attribute(engine::Required{});
    type.Field("diskFullText", &SaveNotice::diskFullText);
    type.Field("writeFailedText", &SaveNotice::writeFailedText);
    type.Field("damagedText", &SaveNotice::damagedText);
}

void SaveNotice::OnFrame() {
    // The label and the object are touched only when the trouble changes. OnEnable calls Show
    // without this test, so the first state is applied even if it is None.
    if (const SaveTrouble trouble = CurrentSaveTrouble(); trouble != shown) Show(trouble);
}

void SaveNotice::Show(SaveTrouble trouble) {
    shown = trouble;
    notice->SetActive(trouble != SaveTrouble::None);
    switch (trouble) {
        case SaveTrouble::None: return;
        case SaveTrouble::DiskFull: return label->SetText(diskFullText);
        case SaveTrouble::WriteFailed: return label->SetText(writeFailedText);
        case SaveTrouble::Damaged: return label->SetText(damagedText);
    }
}

namespace {

// A missing holder or attribute gives 0, which is below the first level and so never counts as an
// upgrade.
int UpgradeLevel(const engine::Ref<AttributeHolder>& holder, AttributeType type) {
    const auto attribute = holder ? holder->GetAttribute(type) : nullptr;
    return attribute ? attribute->GetCurrLevel() : 0;
}

bool HasUpgrades() {
    const auto car = Managers::LevelManager::Instance ? Managers::LevelManager::Instance->GetPlayer() : nullptr;
    const engine::Ref<AttributeHolder> carAttributes = car ? car->AttHolder() : nullptr;
    const engine::Ref<AttributeHolder> generalAttributes =
        GameManager::Instance ? GameManager::Instance->GeneralAttributes() : nullptr;
    // Every upgrade begins at its first level.
    return std::max({UpgradeLevel(carAttributes, AttributeType::Fuel),
                     UpgradeLevel(carAttributes, AttributeType::Health),
                     UpgradeLevel(generalAttributes, AttributeType::GoldMult)}) > 1;
}

/// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::string>& items) {
    // One item needs no joining word, and none gives an empty string. From here on there are at
    // least two, so the list without its last item is never empty.
    if (items.size() < 2) return items.empty() ? std::string() : items.front();
    const std::vector<std::string> allButLast(items.begin(), items.end() - 1);
    return fmt::format("{0} {1} {2}", fmt::join(allButLast, ", "), Core::Localization()->GetString("damaged_save_and"),
                       items.back());
}

}  // namespace

bool SaveDamageNotice::IsAllLost(std::span<const engine::StoreDamage> damage) {
    // The test for empty is needed because all_of is true of an empty range, and no damage would
    // then read as everything lost. A single record with entries kept, or with foundWriting set,
    // makes the answer false.
    return !damage.empty() && std::ranges::all_of(damage, [](const engine::StoreDamage& each) {
        return each.entriesKept == 0 && !each.foundWriting;
    });
}

bool SaveDamageNotice::IsMissing(std::span<const engine::StoreDamage> damage) {
    // A save that went missing left no file to keep aside.
    return IsAllLost(damage) && std::ranges::all_of(damage, [](const auto& each) { return each.setAside.empty(); });
}

// Names only what is above its starting point. With index 3, no gold and no upgrades, the list
// holds the level alone; with none of the three, a text of its own is used. Damage known only to
// StoredProgress arrives here as an empty span, so it takes this path and not the one for a lost
// save.
std::string SaveDamageNotice::Message(std::span<const engine::StoreDamage> damage) {
    const auto& texts = *Core::Localization();
    if (IsAllLost(damage)) return texts.GetString(IsMissing(damage) ? "damaged_save_missing" : "damaged_save_lost");

    std::vector<std::string> kept;
    if (const int index = Levels::LevelsHelper::Instance().GetCurrentIndex(); index > 0) {
        kept.push_back(texts.GetStringFormat("damaged_save_level", std::vector{std::to_string(index)}));
    }
    if (const std::int64_t gold = Core::Store()->GetCurrencyCount(); gold > 0) {
        kept.push_back(texts.GetStringFormat("damaged_save_gold", std::vector{std::to_string(gold)}));
    }
    if (HasUpgrades()) kept.push_back(texts.GetString("damaged_save_upgrades"));
    if (kept.empty()) return texts.GetString("damaged_save_kept_nothing");
    return texts.GetStringFormat("damaged_save_kept", std::vector{ListOf(kept)});
}

bool SaveDamageNotice::IsDue() {
    return !engine::KeyValueStore::Damage().empty() || StoredProgress::HasUntoldDamage();
}

engine::Routine SaveDamageNotice::TellWhenUncovered() {
    // As soon as the screen could take a tap, so that the message is up before the player's first tap on it, and never
    // over a finger that is down, whose tap it would take. A player who has left the screen by then is told on the way
    // back.
    const auto isDue = [this] { return IsDue() && IsUncovered() && engine::Input::Touches().empty(); };
    // Keeps running after a message, since a later save may find new damage.
    while (true) {
        co_await engine::Until(isDue);
        // A window that the last tap asked for begins to come up in the next frame.
        co_await engine::NextFrame();
        // Asked again because the frame in between may have brought up a window or a finger. If
        // so, the loop goes back to waiting and the damage stays untold.
        if (isDue()) Tell();
    }
}

bool SaveDamageNotice::TellBeforeARun() {
    // The order matters: Tell shows the dialog and forgets the damage, so it may run only after
    // both tests pass. Partial damage does not hold up a run and is left to the routine.
    return IsAllLost(engine::KeyValueStore::Damage()) && IsUncovered() && Tell();
}

bool SaveDamageNotice::Tell() {
    const auto dialog = Halvenir::UI::PredefinedWindows::PredefinedWindows::MessageDialogWindow();
    // Leaves before anything is forgotten, so the damage is still due and can be told later.
    if (!dialog) return false;
    const auto& texts = *Core::Localization();
    const std::string title =
        texts.GetString(IsMissing(engine::KeyValueStore::Damage()) ? "missing_save_title" : "unreadable_save_title");
    // Title and message are both built from the recorded damage, so they have to be ready before
    // it is forgotten below.
    const std::string message = Message(engine::KeyValueStore::Damage());
    engine::KeyValueStore::ForgetDamage();
    // IsDue looks at both records, so clearing just one could bring the message up again.
    StoredProgress::ForgetDamage();
    Halvenir::Log::WarningFormat("The save was damaged, and the player was told: {0} (under the title '{1}')", message,
                                 title);
    dialog->ShowMessage(title, message, {texts.GetString("damaged_save_ok")});
    return true;
}

// Not on the way into a run, nor under a popup, which may be a window of the HUD that takes no focus.
bool SaveDamageNotice::IsUncovered() const {
    const auto screen = Owner().Get<Halvenir::UI::FocusableWindow>();
    if (!screen || !screen->IsFocused() || screen->IsInTransition() || screen->IsRegisteredInHideQueue()) return false;
    // One tappable control inside this object is enough. Focus alone does not settle it, because a
    // popup may lie over the screen without taking focus.
    return std::ranges::any_of(
        engine::PointerRouter::TappableControls(),
        [this](const engine::Ref<engine::Object>& control) { return control->IsInside(Owner()); });
}
