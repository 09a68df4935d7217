/*
 * Declares the single call that registers the scene utility components.
 */
#pragma once

void RegisterSceneUtilityTypes();
