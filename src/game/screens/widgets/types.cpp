/*
 * Registers the widget types with the engine in one module, each under a text name.
 */
#include "game/screens/widgets/types.h"

#include "game/screens/widgets/counter_effect.h"
#include "game/screens/widgets/currency_display.h"
#include "game/screens/widgets/fader.h"
#include "game/screens/widgets/render_helpers.h"
#include "game/screens/widgets/save_notice.h"
#include "game/screens/widgets/toggle_image_swap.h"
#include "game/screens/widgets/ui_effect_manager.h"
#include "game/screens/widgets/upgrade_button.h"
#include "game/screens/widgets/upgrade_stat_button.h"

void RegisterWidgetTypes() {
    // The names are plain strings, independent of the C++ identifiers: renaming a class does not
    // change the name it is registered under, and a new widget needs its own line here.
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<CounterEffect>("CounterEffect");
    types.Add<UI::CurrencyDisplay>("UI.CurrencyDisplay");
    types.Add<CurrencyCounter>("CurrencyCounter");
    types.Add<Fader>("Fader");
    types.Add<UIEffectManager>("UIEffectManager");
    types.Add<ToggleImageSwap>("ToggleImageSwap");
    types.Add<SetRenderQueue>("SetRenderQueue");
    // The dots in a name follow the C++ namespaces, as in this one and in the two UI types that
    // have a namespace.
    types.Add<RenderFeature::KawaseBlur>("RenderFeature.KawaseBlur");
    types.Add<SaveNotice>("SaveNotice");
    types.Add<SaveDamageNotice>("SaveDamageNotice");
    types.Add<UpgradeStatButton>("UpgradeStatButton");
    types.Add<ProgressLevelsUI>("ProgressLevelsUI");
    types.Add<Levels::UI::UpgradeButton>("Levels.UI.UpgradeButton");
    types.Add<UIEventsElement>("UIEventsElement");
}
