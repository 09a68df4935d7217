#pragma once

#include <vector>

#include "game/flow/boot/screen_hub.h"
#include "ui/windows/window_kinds.h"

namespace UI::Windows {

/// Holds the hints. One shows at a time, until the next touch that is not meant for a popup above it.
class TutorialWindow final : public Halvenir::UI::HudWindow, public ITutorialHints {
public:
    static void Describe(engine::Type<TutorialWindow>& type);

    /// Replaces the hint on show after `startDelay` real seconds. A negative index does nothing.
    void ShowObject(int id, float startDelay = 0) override;
    /// During a dialog it waits a moment, and sends the speech bubble away too.
    void HideActiveObject() override;
    /// Throws for an index outside the list.
    bool IsObjectEnabled(int objectID) const;
    /// Hides every hint at once.
    void OnReset();

private:
    engine::Task<> ShowAfter(engine::Ref<engine::Object> hint, float delay);
    engine::Task<> HideAfterDialog();
    void OnTouchBegan();
    bool IsCoveredBy(const engine::Object& object) const;
    void StopListening();

    float delayHideIfDuringDialog = 1;
    /// Entries may be empty.
    std::vector<engine::Ref<engine::Object>> tutorialObj;

    engine::Ref<engine::Object> activeObject;
};

}  // namespace UI::Windows
