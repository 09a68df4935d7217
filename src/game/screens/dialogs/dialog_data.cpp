/*
 * Names the fields of the dialog data for the type descriptions, and finds the pictures and
 * colours that belong to a character or a preset. The look-ups walk short lists in order and
 * compare one key. Two static ones gather icons from the running game: the player's come from the
 * shared references or the car, the rivals' from the configuration of the present level.
 */
#include "game/screens/dialogs/dialog_data.h"

#include "engine/canvas/image.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/references_so.h"
#include "game/flow/level/level_config_so.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/car/vehicle.h"

// For the shared references, which point to this asset without knowing it.
template const engine::TypeInfo& engine::TypeOf<std::shared_ptr<DialogElementConfigSO>>();

using Managers::LevelManager;

void DialogPart::Describe(engine::Type<DialogPart>& type) {
    type.Field("enterAnimSide", &DialogPart::enterAnimSide);
    type.Field("faceType", &DialogPart::faceType);
    type.Field("dialogType", &DialogPart::dialogType);
    type.Field("duration", &DialogPart::duration);
    type.Field("text", &DialogPart::text);
    type.Field("useTutorialObj", &DialogPart::useTutorialObj);
    type.Field("delayToShowObj", &DialogPart::delayToShowObj);
    type.Field("tutorialObjID", &DialogPart::tutorialObjID);
}

void DialogData::Describe(engine::Type<DialogData>& type) {
    type.Field("faceType", &DialogData::faceType);
    type.Field("text", &DialogData::text);
    type.Field("delay_ToRead", &DialogData::delay_ToRead);
}

void PersonData::Describe(engine::Type<PersonData>& type) {
    type.Field("name", &PersonData::name);
    type.Field("faceType", &PersonData::faceType);
    type.Field("sprite", &PersonData::sprite);
    type.Field("spriteFullBody", &PersonData::spriteFullBody);
    type.Field("spriteToEnemyIcon", &PersonData::spriteToEnemyIcon);
    type.Field("defaultCar", &PersonData::defaultCar);
}

void DialogPreset::Describe(engine::Type<DialogPreset>& type) {
    type.Field("presetType", &DialogPreset::presetType);
    type.Field("backgroundColor", &DialogPreset::backgroundColor);
    type.Field("textColor", &DialogPreset::textColor);
}

void DialogElementConfigSO::Describe(engine::Type<DialogElementConfigSO>& type) {
    type.Field("personSpriteList", &DialogElementConfigSO::personSpriteList);
    type.Field("dialogPresets", &DialogElementConfigSO::dialogPresets);
}

// For a character who is not in the list this is an empty pointer, taken from the blank person
// that PersonOf returns.
std::shared_ptr<engine::Sprite> DialogElementConfigSO::GetFullBodySprite(FaceType faceType) const {
    return PersonOf(faceType).spriteFullBody;
}

std::shared_ptr<engine::Sprite> DialogElementConfigSO::GetEnemyIconSprite(FaceType faceType) const {
    return PersonOf(faceType).spriteToEnemyIcon;
}

// The search reads the type through each pointer, so the list must not hold an empty one.
std::shared_ptr<DialogPreset> DialogElementConfigSO::GetDialogPreset(DialogPresetType presetType) const {
    const auto found = std::ranges::find(dialogPresets, presetType, &DialogPreset::PresetType);
    return found == dialogPresets.end() ? nullptr : *found;
}

// For T, only the GameManager and its references are used, so no level has to be running. For
// anyone else the LevelManager must exist.
std::shared_ptr<engine::Sprite> DialogElementConfigSO::GetDriverIcon(FaceType faceType) {
    if (faceType != FaceType::T) return LevelManager::Instance->Config()->GetEnemy(faceType).driverIcon;
    return GameManager::Instance->References()->DialogElementConfig()->GetEnemyIconSprite(faceType);
}

// Unlike GetDriverIcon, this needs the LevelManager for T too, because the icon is that of the car
// the player has in the level.
std::shared_ptr<engine::Sprite> DialogElementConfigSO::GetVehicleIcon(FaceType faceType) {
    const LevelManager& level = *LevelManager::Instance;
    return faceType == FaceType::T ? level.GetPlayer()->VehIcon() : level.Config()->GetEnemy(faceType).vehIcon;
}

// Returns a reference and never fails: the blank person is static, so it outlives the call, and
// callers can read a field without a test. A reference to a found entry holds only as long as the
// list is not changed.
const PersonData& DialogElementConfigSO::PersonOf(FaceType faceType) const {
    static const PersonData nobody;
    const auto found = std::ranges::find(personSpriteList, faceType, &PersonData::faceType);
    return found == personSpriteList.end() ? nobody : *found;
}

void FullScreenDialogSO::Describe(engine::Type<FullScreenDialogSO>& type) {
    type.Field("color1", &FullScreenDialogSO::color1);
    type.Field("color2", &FullScreenDialogSO::color2);
    type.Field("personOnRight", &FullScreenDialogSO::personOnRight);
    type.Field("personOnLeft", &FullScreenDialogSO::personOnLeft);
    type.Field("dialog", &FullScreenDialogSO::dialog);
}

void CharacterElement::Describe(engine::Type<CharacterElement>& type) {
    type.Field("carImg", &CharacterElement::carImg);
    type.Field("characterImg", &CharacterElement::characterImg);
    type.Field("nameText", &CharacterElement::nameText).Attribute(engine::Required{});
}

// The car's picture is set whatever it is, whereas the character's is tested first.
void CharacterElement::SetElement(std::shared_ptr<engine::Sprite> car, std::shared_ptr<engine::Sprite> character,
                                  std::string_view name) {
    carImg->SetSprite(std::move(car));
    nameText->SetText(name);
    // The test has to come before the move, which empties the pointer. Without a picture the old
    // sprite stays on the hidden image, and a later call with one shows the image again.
    characterImg->Owner().SetActive(character != nullptr);
    if (character) characterImg->SetSprite(std::move(character));
}
