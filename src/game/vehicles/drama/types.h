/*
 * Declares the call that registers the vehicle drama types.
 */
#pragma once

void RegisterDramaTypes();
