/*
 * Registers the trap components, the structs they use and the Approach enum with the engine, each
 * under a string name. Everything goes through one TypeModule, in a single call.
 */
#include "game/flow/traps/types.h"

#include "game/flow/traps/hazard_elements.h"
#include "game/flow/traps/paced_rival.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/flow/traps/triggers.h"
#include "game/flow/traps/vehicles_manager.h"

void RegisterTrapTypes() {
    engine::TypeModule types("Assembly-Gamecode");
    types.Add<Trap>("Trap");
    types.Add<TrapElement>("TrapElement");
    types.Add<TrapElementRocks>("TrapElementRocks");
    types.Add<TrapElementTrain>("TrapElementTrain");
    types.Add<TrapElementRagdoll>("TrapElementRagdoll");
    // The registered name is separate from the C++ name and may carry a prefix, as here. Renaming
    // the class leaves it unchanged, and the two must be kept paired by hand.
    types.Add<TrapElementDestroyableAnim>("_Scripts_.Trap.TrapElementDestroyableAnim");
    types.Add<EnemySpawnPoint>("EnemySpawnPoint");
    types.Add<TrapElementVehicle>("TrapElementVehicle");
    // Enumerators are listed one by one, so a new Approach value has to be added here to be
    // registered.
    types.AddEnum<Approach>("Approach", {{"Oncoming", Approach::Oncoming},
                                         {"Slower", Approach::Slower},
                                         {"Left", Approach::Left},
                                         {"Right", Approach::Right}});
    types.Add<TrapSpan>("TrapSpan");
    types.Add<PacedRival>("PacedRival");
    types.Add<TrapMeta>("TrapMeta");
    types.Add<Managers::TrapManager>("Managers.TrapManager");
    types.Add<Managers::VehiclesManager>("Managers.VehiclesManager");

    types.Add<TriggerStartAction>("TriggerStartAction");
    types.Add<TriggerKill>("TriggerKill");
    types.Add<TriggerGameOver>("TriggerGameOver");
    types.Add<TriggerRecord>("TriggerRecord");
    types.Add<TriggerEvent>("TriggerEvent");
}
