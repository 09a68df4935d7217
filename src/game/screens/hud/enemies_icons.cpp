/*
 * Keeps and shows the scores of a level that is won by points. SetNewIcon prepares the list once
 * until ForgetLevel is called, and Prepare switches on one row for the player and one for each
 * rival's identifier. AddScore finds the row by that identifier and passes the points to its
 * ScoreDisplay, which stores the new score at once and lets the label catch up in a routine.
 * CheckIf_playerWin reads the stored scores, so it need not wait for the labels.
 */
#include "game/screens/hud/enemies_icons.h"

#include "engine/canvas/controls/control.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/scenes.h"
#include "game/flow/level/level_manager.h"
#include "game/flow/traps/trap_element_vehicle.h"
#include "game/screens/widgets/count_up.h"
#include "game/vehicles/car/vehicle.h"

using Managers::LevelManager;

namespace {

constexpr int PlayerId = 0;

// Works from the right, so an inserted comma never moves a position still to be visited. 1234567
// has seven characters: commas go in at 4 and then at 1, giving 1,234,567. For a negative value
// the loop stops short of the sign, so -123 does not become -,123.
std::string WithGroupSeparators(std::int64_t value) {
    constexpr int GroupLength = 3;
    std::string text = std::to_string(value);
    const int firstDigit = value < 0 ? 1 : 0;
    for (auto i = std::ssize(text) - GroupLength; i > firstDigit; i -= GroupLength) text.insert(i, 1, ',');
    return text;
}

}  // namespace

namespace UI {

void ScoreDisplay::Describe(engine::Type<ScoreDisplay>& type) {
    type.Field("label", &ScoreDisplay::label).Attribute(engine::Required{});
    type.Field("duration", &ScoreDisplay::duration);
}

void ScoreDisplay::OnEnable() {
    scoreValue = 0;
    Refresh();
}

// The old count is stopped first, so that two routines never write to one label. The new one
// starts from the number on show: if 50 points arrive while a count from 100 to 200 stands at 130,
// the label goes on from 130 to 250.
void ScoreDisplay::OnScoreChanged(std::int64_t value) {
    if (!Owner().IsActiveInHierarchy()) return;
    scoreValue = value;
    updateLabelRoutine.Stop();
    updateLabelRoutine = Start(CountToScore());
}

engine::Routine ScoreDisplay::CountToScore() {
    const CountUp count{static_cast<double>(displayedValue), static_cast<double>(scoreValue), duration, nullptr};
    const auto show = [this](double value) { Write(engine::ToInt<std::int64_t>(value)); };
    co_await count.Run(show);
    // Writes the exact stored score, whatever rounded value the count showed last.
    Refresh();
}

void ScoreDisplay::Write(std::int64_t value) {
    displayedValue = value;
    label->SetText(WithGroupSeparators(value));
}

}  // namespace UI

void EnemiesIconsElement::Describe(engine::Type<EnemiesIconsElement>& type) {
    type.Field("toggle", &EnemiesIconsElement::toggle);
    type.Field("iconVehicle", &EnemiesIconsElement::iconVehicle);
    type.Field("iconPerson", &EnemiesIconsElement::iconPerson);
    type.Field("scoreDisplay", &EnemiesIconsElement::scoreDisplay);
}

void EnemiesIcons::Describe(engine::Type<EnemiesIcons>& type) {
    type.Field("panel", &EnemiesIcons::panel);
    type.Field("toggleEnemyList", &EnemiesIcons::toggleEnemyList);
    type.Field("lvlTypeIcon", &EnemiesIcons::lvlTypeIcon);
}

void EnemiesIcons::Prepare() {
    isPrepared = true;
    const LevelType levelType = LevelManager::Instance->GetLevelType();
    const bool isScored = levelType == LevelType::GetScore;
    if (lvlTypeIcon && levelType <= LevelType::GetScore) lvlTypeIcon->Owner().SetActive(!isScored);
    panel->SetActive(isScored);
    if (!isScored) return;
    // Clears the rows of an earlier level before this level's rows are switched on. A display
    // returns to 0 on being enabled, not on being hidden.
    Reset();
    ShowEntry(PlayerId);
    // Inactive elements count too, so a rival has its row before its element is switched on. Spawn
    // points with the same vehicle identifier share one row, and those without a template are
    // skipped.
    for (const auto& element : engine::Scenes::FindAll<TrapElementVehicle>(engine::Inactive::Include)) {
        for (const EnemySpawnPoint& rival : element->EnemiesList()) {
            if (rival.enemyTemplate) ShowEntry(rival.enemyTemplate->VehicleID());
        }
    }
}

void EnemiesIcons::Reset() {
    for (const auto& entry : toggleEnemyList) {
        entry->Toggle()->Owner().SetActive(false);
        entry->ScoreDisplay()->SetActiveScore(false);
        entry->Toggle()->SetOn(false);
    }
}

void EnemiesIcons::AddScore(int vehId, int addValue) {
    Entry(vehId).ScoreDisplay()->AddScore(addValue);
}

// The player's own row is compared as well, but no score exceeds itself. With 300 points for the
// player, rivals at 300 and 250 still mean a win, while one at 301 does not.
bool EnemiesIcons::CheckIf_playerWin() const {
    return std::ranges::none_of(toggleEnemyList, [this](const auto& entry) {
        // A row that this level does not use may still hold the score of an earlier one.
        const UI::ScoreDisplay& score = *entry->ScoreDisplay();
        return score.Owner().IsActive() && score.GetScore() > Entry(PlayerId).ScoreDisplay()->GetScore();
    });
}

// Switching on hides every row, so it has to come before SetNewIcon: a list that is already
// prepared is not filled again.
void EnemiesIcons::Enable(bool state) {
    if (state == isEnabled) return;
    isEnabled = state;
    Owner().SetActive(state);
    if (state) Reset();
}

void EnemiesIcons::SetNewIcon() {
    if (LevelManager::Instance && !isPrepared) Prepare();
}

// The copy of the player's row goes to the end, and its index is the identifier it serves: with
// three rows, the new one belongs to car 3. An empty list throws.
void EnemiesIcons::CreateNewToggleEnemyListRecord() {
    toggleEnemyList.push_back(engine::Instantiate(toggleEnemyList.at(PlayerId), {.parent = panel}));
}

void EnemiesIcons::SetIconToAlive(int carID) {
    if (Owner().IsActiveInHierarchy()) Entry(carID).Toggle()->SetOn(false);
}

EnemiesIconsElement& EnemiesIcons::Entry(int vehId) const {
    return *toggleEnemyList.at(vehId);
}

void EnemiesIcons::ShowEntry(int vehId) {
    Entry(vehId).Toggle()->Owner().SetActive(true);
    Entry(vehId).ScoreDisplay()->SetActiveScore(true);
}
