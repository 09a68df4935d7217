/*
 * Declares the one call that registers the pickup types.
 */
#pragma once

void RegisterPickUpTypes();
