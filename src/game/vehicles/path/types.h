/*
 * Declares the call that registers the path types and enums.
 */
#pragma once

void RegisterPathTypes();
