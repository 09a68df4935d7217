/*
 * Declares the call that registers the types of the result screens.
 */
#pragma once

void RegisterResultTypes();
