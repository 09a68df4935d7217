/*
 * Declares the single call that registers the trap types.
 */
#pragma once

void RegisterTrapTypes();
