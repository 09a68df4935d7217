#pragma once

#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/flow/enums.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

/// Where a person or a bubble enters from.
enum class SideType { right, left, up, down, none };

enum class DialogPresetType { Green1, Red1, Blue1, Transparent1 };

/// One line in a speech bubble.
struct DialogPart {
    static void Describe(engine::Type<DialogPart>& type);

    SideType enterAnimSide = SideType::right;
    FaceType faceType = FaceType::None;
    DialogPresetType dialogType = DialogPresetType::Green1;
    /// Real seconds, after the hint's delay.
    float duration = 2;
    std::string text;
    /// Whether the line brings up a hint of the tutorial window.
    bool useTutorialObj = false;
    float delayToShowObj = 0;
    int tutorialObjID = -1;
};

/// One line of a full-screen dialog.
struct DialogData {
    static void Describe(engine::Type<DialogData>& type);

    FaceType faceType{};
    std::string text;
    float delay_ToRead = 2;
};

/// One of the game's characters.
struct PersonData {
    static void Describe(engine::Type<PersonData>& type);

    std::string name;
    FaceType faceType{};
    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Sprite> spriteFullBody;
    std::shared_ptr<engine::Sprite> spriteToEnemyIcon;
    engine::Ref<engine::Object> defaultCar;
};

/// The colours of a speech bubble.
class DialogPreset : public engine::Asset {
public:
    static void Describe(engine::Type<DialogPreset>& type);

    /// As a background, it leaves the bubble the colour that it has.
    static constexpr engine::Color NoColor{0, 0, 0, 0};

    DialogPresetType PresetType() const { return presetType; }
    engine::Color BackgroundColor() const { return backgroundColor; }
    engine::Color TextColor() const { return textColor; }

private:
    DialogPresetType presetType{};
    engine::Color backgroundColor = NoColor;
    engine::Color textColor;
};

/// The characters and the bubbles' colours. A look-up takes the first entry that matches, and gives nothing without
/// one.
class DialogElementConfigSO : public engine::Asset {
public:
    static void Describe(engine::Type<DialogElementConfigSO>& type);

    std::string GetName(FaceType faceType) const { return PersonOf(faceType).name; }
    std::shared_ptr<engine::Sprite> GetFaceSprite(FaceType faceType) const { return PersonOf(faceType).sprite; }
    std::shared_ptr<engine::Sprite> GetFullBodySprite(FaceType faceType) const;
    std::shared_ptr<engine::Sprite> GetEnemyIconSprite(FaceType faceType) const;
    std::shared_ptr<DialogPreset> GetDialogPreset(DialogPresetType presetType) const;

    // These two go by the rivals of the present level, and throw for anyone else but the player.
    static std::shared_ptr<engine::Sprite> GetDriverIcon(FaceType faceType);
    static std::shared_ptr<engine::Sprite> GetVehicleIcon(FaceType faceType);

private:
    const PersonData& PersonOf(FaceType faceType) const;

    std::vector<PersonData> personSpriteList;
    std::vector<std::shared_ptr<DialogPreset>> dialogPresets;
};

/// The script of a full-screen dialog.
class FullScreenDialogSO : public engine::Asset {
public:
    static void Describe(engine::Type<FullScreenDialogSO>& type);

    engine::Color GetColor1(float alpha) const { return {color1.r, color1.g, color1.b, alpha}; }
    engine::Color GetColor2(float alpha) const { return {color2.r, color2.g, color2.b, alpha}; }
    /// Anyone but the person on the right speaks on the left.
    SideType SideOf(const DialogData& line) const {
        return line.faceType == personOnRight ? SideType::right : SideType::left;
    }
    FaceType PersonOnRight() const { return personOnRight; }
    FaceType PersonOnLeft() const { return personOnLeft; }
    const std::vector<DialogData>& Dialog() const { return dialog; }

private:
    engine::Color color1;
    engine::Color color2;
    FaceType personOnRight{};
    FaceType personOnLeft{};
    std::vector<DialogData> dialog;
};

/// A row that presents a character with a car.
class CharacterElement final : public engine::Component {
public:
    static void Describe(engine::Type<CharacterElement>& type);

    /// Without a picture of the character, its place is hidden.
    void SetElement(std::shared_ptr<engine::Sprite> car, std::shared_ptr<engine::Sprite> character,
                    std::string_view name);

private:
    engine::Ref<engine::Image> carImg;
    engine::Ref<engine::Image> characterImg;
    engine::Ref<engine::Text> nameText;
};
