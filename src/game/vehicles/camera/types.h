/*
 * Declares the call that registers the camera components with the engine.
 */
#pragma once

void RegisterCameraTypes();
