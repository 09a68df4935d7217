/*
 * Declares the call that registers the hazard components and enums.
 */
#pragma once

void RegisterHazardTypes();
