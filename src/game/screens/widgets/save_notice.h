#pragma once

#include <span>
#include <string>

#include "engine/scene/component.h"
#include "game/flow/progress/run_reward.h"

namespace engine {
class Text;
struct StoreDamage;
}  // namespace engine

/// Why what the player earns now is not being kept.
enum class SaveTrouble { None, DiskFull, WriteFailed, Damaged };

/// A damaged save, which the player chose to play on without, comes first: its gold is not kept however the disk fares.
/// The disk's troubles last until a save gets through, and that save keeps everything earned in the meantime.
SaveTrouble CurrentSaveTrouble();

/// Tells the player in one line, for as long as saves fail, that progress is not being kept.
class SaveNotice final : public engine::Component {
public:
    static void Describe(engine::Type<SaveNotice>& type);

private:
    void OnEnable() override { Show(CurrentSaveTrouble()); }
    void OnFrame() override;
    void Show(SaveTrouble trouble);

    /// Shown only while there is trouble.
    engine::Ref<engine::Object> notice;
    engine::Ref<engine::Text> label;
    std::string diskFullText;
    std::string writeFailedText;
    std::string damagedText;

    SaveTrouble shown = SaveTrouble::None;
};

/// Tells the player once of each damage that the store found in the save and mended, and of stored progress that did
/// not read, in a message over the main screen as soon as that could take a tap: at the start, or after the run in
/// which a save found it. The message says what of the level, the gold and the upgrades is there now.
class SaveDamageNotice final : public engine::Component {
public:
    /// Tells now that nothing of the save could be read, rather than after the run that the player is about to start,
    /// which would be taken for one of the old game; false when that is not to be told, and the run may start.
    bool TellBeforeARun();

private:
    void OnEnable() override { Start(TellWhenUncovered()); }
    static bool IsDue();
    engine::Routine TellWhenUncovered();
    /// False when there is no dialog to tell it in.
    static bool Tell();
    bool IsUncovered() const;
    static bool IsAllLost(std::span<const engine::StoreDamage> damage);
    /// Of a save that is not there at all, rather than one that could not be read.
    static bool IsMissing(std::span<const engine::StoreDamage> damage);
    static std::string Message(std::span<const engine::StoreDamage> damage);
};
