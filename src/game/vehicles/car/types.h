/*
 * Declares the call that registers the car's types with the engine.
 */
#pragma once

void RegisterCarTypes();
