#pragma once

#include "engine/scene/layers.h"
#include "engine/scene/object.h"

namespace engine {
struct Contact;
}

/// The names of the game's layers and tags, and their numbers and masks.
namespace LayersExt {

inline constexpr const char* DefaultStr = "Default";
inline constexpr const char* Track = "Track";
inline constexpr const char* BonusStr = "Bonus";
inline constexpr const char* vPart = "vPart";
inline constexpr const char* Attacker = "Attacker";
inline constexpr const char* Obstacle = "Obstacle";
inline constexpr const char* Scenery = "Scenery";
inline constexpr const char* Vehicle = "Vehicle";
inline constexpr const char* DestroPart = "DestroPart";

int Default_INT();
int Track_INT();
int Bonus_INT();
engine::LayerMask Default_Bit();
engine::LayerMask Track_Bit();
engine::LayerMask SlowMotion();

}  // namespace LayersExt

/// Tests of tags. Those of a contact are about its other object.
namespace Ext {

bool IsBotTag(const engine::Object& object);
bool IsBotTag(const engine::Contact& contact);
bool IsPlayerTag(const engine::Object& object);
bool IsPlayerTag(const engine::Contact& contact);
/// Whether it is a car or a car's ram. An object on the cars' layer is judged by its root.
bool IsPlayerOrBotTag(engine::Object& object);
bool IsPlayerOrBotTag(const engine::Contact& contact);

}  // namespace Ext
