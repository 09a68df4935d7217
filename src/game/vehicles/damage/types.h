/*
 * Declares the function that registers the damage types.
 */
#pragma once

void RegisterDamageTypes();
