#pragma once

/// Registers the pit stop, the garage and the choice of cars.
void RegisterGarageTypes();
