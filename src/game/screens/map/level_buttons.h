#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/canvas/controls/control.h"
#include "engine/math/color.h"
#include "game/ads/ads_manager.h"
#include "game/flow/progress/level_presentation.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Halvenir {
template <class T>
class SmartProperty;
}

namespace Levels::UI {

class ChapterWindow;
class LevelPopupWindow;
class Road;

/// A level on the map. The map opens the level's popup when it is pressed.
class LevelButton final : public engine::Button {
public:
    static void Describe(engine::Type<LevelButton>& type);

    const std::string& Id() const { return id; }
    /// Its number, written by the map.
    const engine::Ref<engine::Text>& Label() const { return label; }

private:
    /// Of the level in the catalogue.
    std::string id;
    engine::Ref<engine::Text> label;
};

/// The map's door to the special levels. It offers one of them at a time, locked until a video opens it, and after a
/// start offers the next one of a stored list that goes round.
class LevelButtonSpecial final : public engine::Button {
public:
    using LevelList = std::vector<std::string>;

    static constexpr const char* ListKey = "LevelButtonSpecial_specialLevels";
    static constexpr const char* UsedListKey = "LevelButtonSpecial_specialLevelsUsed";
    static constexpr const char* UnlockPlacement = "CHAPTER_SPECIAL_UNLOCK";

    static void Describe(engine::Type<LevelButtonSpecial>& type);

    /// Binds the two lists to the saved data, and fits them to the special levels of the catalogue: a new game has them
    /// all to come.
    void BindLevels();
    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value);
    void OnSelect();
    void OnDeselect();
    void UpdatePresentation();
    void RefreshButtonState();
    /// Opens the level popup for the level on offer.
    void SetLevelPopup();
    bool VideoIsAvailable();
    /// Moves the offer on to the next level of the list. An empty list does nothing.
    void UpdateLevelsOrder();
    void UnlockForVideo();
    /// Throws when the list is empty.
    const std::string& GetCurrLevelID() const;
    void FindNewLevelID();
    void SetLockState();
    bool IsAvailableByTimer() const { return isAvailableByTimer; }
    const std::string& Id() const { return id; }
    static void Delete();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void FitLevelsToCatalogue();
    void OnPressPlay();
    void OnHideLevelPopup();
    void UnlockForVideoStateChanged(Managers::AdState state);
    engine::Ref<LevelPopupWindow> LevelPopup();
    const LevelList& SpecialLevels() const;

    std::string id;
    engine::Ref<engine::Image> highlight;
    bool highlightEnabled = false;
    engine::Ref<engine::Image> lockedState;
    engine::Ref<engine::Image> typeImage;
    bool useNativeSize = false;
    engine::Color highlightColor;
    engine::Color selectedColor;
    std::shared_ptr<engine::Sprite> targetTypeSprite;
    Data::LevelTypeSpriteProvider levelTypeSpriteProvider;

    bool isSelected = false;
    std::shared_ptr<Halvenir::SmartProperty<LevelList>> specialLevels;
    std::shared_ptr<Halvenir::SmartProperty<LevelList>> specialLevelsUsed;
    bool isAvailableByTimer = false;
    bool isVideoPlacementReady = false;
    engine::Ref<LevelPopupWindow> levelPopupWindow;
};

/// The road between two places of the map, drawn as a row of images that fill one after the other.
class Road final : public engine::Component {
public:
    static void Describe(engine::Type<Road>& type);

    float Progress() const { return progress; }
    void SetProgress(float value);
    void UpdateRoad();
    void SetOpen() { SetProgress(1); }
    void SetClosed() { SetProgress(0); }

private:
    std::vector<engine::Ref<engine::Image>> segments;
    float progress = 0;
};

/// Which two places of the map a road joins.
struct RoadConnection {
    static void Describe(engine::Type<RoadConnection>& type);

    const std::string& Source() const { return sourceNode; }
    const std::string& Destination() const { return destinationNode; }
    engine::Ref<Road> GetRoad() const { return road; }

    std::string sourceNode;
    std::string destinationNode;
    engine::Ref<Road> road;
};

}  // namespace Levels::UI
