#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "game/flow/boot/screen_hub.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace UI {

/// A score that counts up on its label. It starts from 0 whenever it is enabled, and takes no points while hidden.
class ScoreDisplay final : public engine::Component {
public:
    static void Describe(engine::Type<ScoreDisplay>& type);

    void SetActiveScore(bool state) { Owner().SetActive(state); }
    void AddScore(int addValue) { OnScoreChanged(scoreValue + addValue); }
    void OnScoreChanged(std::int64_t value);
    int GetScore() const { return static_cast<int>(scoreValue); }
    void Refresh() { Write(scoreValue); }

private:
    void OnEnable() override;

    engine::Routine CountToScore();
    void Write(std::int64_t value);

    engine::Ref<engine::Text> label;
    /// The longest that a count takes, in real seconds.
    float duration = 1;

    std::int64_t displayedValue = 0;
    std::int64_t scoreValue = 0;
    engine::RoutineHandle updateLabelRoutine;
};

}  // namespace UI

/// One car's row in the score list.
class EnemiesIconsElement final : public engine::Component {
public:
    static void Describe(engine::Type<EnemiesIconsElement>& type);

    const engine::Ref<engine::Toggle>& Toggle() const { return toggle; }
    const engine::Ref<UI::ScoreDisplay>& ScoreDisplay() const { return scoreDisplay; }

private:
    /// On for a car that is out of the race.
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Image> iconVehicle;
    engine::Ref<engine::Image> iconPerson;
    engine::Ref<UI::ScoreDisplay> scoreDisplay;
};

/// The scores of a level that is won by points. A car's identifier is its row; the player's is 0.
class EnemiesIcons final : public engine::Component, public IScoreList {
public:
    static void Describe(engine::Type<EnemiesIcons>& type);

    /// On a score level, shows a row at 0 for each car; on any other, hides the list.
    void Prepare();
    /// Hides every row.
    void Reset();
    /// Throws for a car without a row.
    void AddScore(int vehId, int addValue);
    /// A tie counts for the player.
    bool CheckIf_playerWin() const override;
    void Enable(bool state);
    void SetNewIcon();
    void CreateNewToggleEnemyListRecord();
    void SetIconToAlive(int carID);
    /// Lets `SetNewIcon` prepare the list anew, for the level that is loaded by then.
    void ForgetLevel() { isPrepared = false; }

private:
    EnemiesIconsElement& Entry(int vehId) const;
    void ShowEntry(int vehId);

    bool isPrepared = false;
    engine::Ref<engine::Object> panel;
    std::vector<engine::Ref<EnemiesIconsElement>> toggleEnemyList;
    engine::Ref<engine::Image> lvlTypeIcon;

    bool isEnabled = false;
};
