/*
 * Declares the one call that registers the guidance component types.
 */
#pragma once

void RegisterGuidanceTypes();
