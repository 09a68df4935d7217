/*
 * Gathers the type registration of the game's topics behind one call. RegisterGameTypes holds no
 * logic of its own: it runs the topics' functions one after another, and a function such as
 * RegisterCameraTypes then adds the classes of its topic. A new topic needs its header among the
 * includes and its call in the list, or this function leaves its classes out.
 */
#include "game/types.h"

#include "game/ads/types.h"
#include "game/flow/audio/types.h"
#include "game/flow/pickups/types.h"
#include "game/flow/traps/types.h"
#include "game/flow/types.h"
#include "game/screens/dialogs/types.h"
#include "game/screens/extras/types.h"
#include "game/screens/garage/types.h"
#include "game/screens/hub/types.h"
#include "game/screens/map/types.h"
#include "game/screens/results/types.h"
#include "game/screens/widgets/types.h"
#include "game/vehicles/camera/types.h"
#include "game/vehicles/car/types.h"
#include "game/vehicles/damage/types.h"
#include "game/vehicles/drama/types.h"
#include "game/vehicles/guidance/types.h"
#include "game/vehicles/hazards/types.h"
#include "game/vehicles/path/types.h"
#include "game/vehicles/shared/types.h"

void RegisterGameTypes() {
    RegisterFacadeTypes();
    RegisterPathTypes();
    RegisterTrapTypes();
    RegisterPickUpTypes();
    RegisterGameAudioTypes();
    RegisterHazardTypes();
    RegisterGuidanceTypes();
    RegisterWidgetTypes();
    RegisterHubTypes();
    RegisterResultTypes();
    RegisterGarageTypes();
    RegisterMapTypes();
    RegisterDialogTypes();
    RegisterExtraTypes();
    RegisterFlowTypes();
    RegisterCarTypes();
    RegisterCameraTypes();
    RegisterSceneUtilityTypes();
    RegisterDamageTypes();
    RegisterDramaTypes();
}
