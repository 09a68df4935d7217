/*
 * Holds the roster of player cars, checks it on loading, and maps the saved choice to a car
 * template.
 */
#include "game/flow/progress/player_cars_so.h"

#include <fmt/core.h>

#include "data/data.h"
#include "engine/content/content_node.h"
#include "game/vehicles/car/vehicle.h"

void PlayerCarsRow::Describe(engine::Type<PlayerCarsRow>& type) {
    type.Field("carTemplate", &PlayerCarsRow::carTemplate);
    type.Field("unlocked", &PlayerCarsRow::unlocked);
    type.Field("unlockForRV", &PlayerCarsRow::unlockForRV);
}

void PlayerCarsSO::Describe(engine::Type<PlayerCarsSO>& type) {
    type.Field("playerCars", &PlayerCarsSO::playerCars);
}

// Stops at the first bad row and names it by its zero-based index, such as playerCars/2 for the
// third car.
void PlayerCarsSO::OnLoaded() {
    const std::string file = Path() + ".json";
    if (playerCars.empty()) throw engine::ContentError(fmt::format("{}: \"playerCars\" lists no car", file));
    for (std::size_t index = 0; index < playerCars.size(); ++index) {
        if (playerCars[index].carTemplate) continue;
        throw engine::ContentError(fmt::format("{}, at playerCars/{}: the car has no \"carTemplate\"", file, index));
    }
}

// Must run before SetCurrentCarIndex, which uses the property unchecked. Reading the index works
// without it and gives 0.
void PlayerCarsSO::LoadData() {
    currentCarIndex = Core::Data()->GetProperty<int>("PlayerCarsSO_currentCarIndex");
}

// With 3 cars, a saved 5 gives 0, and the saved value is not rewritten. An empty roster gives 0
// too, so check for that before indexing.
int PlayerCarsSO::CurrentCarIndex() const {
    const int index = currentCarIndex ? currentCarIndex->Value() : 0;
    return index >= 0 && index < std::ssize(playerCars) ? index : 0;
}

engine::Ref<QNVehiclePhysics::Vehicle> PlayerCarsSO::GetCurrentVehTemplate() const {
    return playerCars.empty() ? nullptr : playerCars[CurrentCarIndex()].carTemplate;
}
