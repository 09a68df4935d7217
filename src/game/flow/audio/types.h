/*
 * Declares the single call that registers the game's audio types.
 */
#pragma once

void RegisterGameAudioTypes();
