#pragma once

#include "ui/windows/window_kinds.h"

namespace Levels::UI {

/// The screen that holds the map of the levels. It is left by its own controls, not by the back key.
class ChapterWindow final : public Halvenir::UI::StandardWindow, public Halvenir::UI::IBackRequestHandler {
public:
    static void Describe(engine::Type<ChapterWindow>& type) { type.Base<StandardWindow>(); }

    void ProcessBackRequest() override {}
};

}  // namespace Levels::UI
