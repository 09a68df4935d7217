/*
 * Turns the names of layers into numbers and masks, and tells cars apart by their tags. The layer
 * functions look the name up on each call and hold no cached number.
 */
#include "game/flow/helpers/layers_ext.h"

#include "engine/physics/contact.h"
#include "game/flow/boot/global_string.h"

namespace LayersExt {

int Default_INT() {
    return engine::Layers::Find(DefaultStr);
}

int Track_INT() {
    return engine::Layers::Find(Track);
}

int Bonus_INT() {
    return engine::Layers::Find(BonusStr);
}

engine::LayerMask Default_Bit() {
    return engine::LayerMask::Of(Default_INT());
}

engine::LayerMask Track_Bit() {
    return engine::LayerMask::Of(Track_INT());
}

engine::LayerMask SlowMotion() {
    return engine::LayerMask::Of(engine::Layers::Find("SlowMotion"));
}

}  // namespace LayersExt

namespace Ext {

namespace {

bool HasCarTag(const engine::Object& object) {
    // Only the object handed in is examined, so a caller that wants the whole car judged must pass
    // its root.
    return IsPlayerTag(object) || IsBotTag(object) || object.HasTag(GlobalString::Attacker);
}

}  // namespace

bool IsBotTag(const engine::Object& object) {
    return object.HasTag(GlobalString::Bot);
}

bool IsBotTag(const engine::Contact& contact) {
    return IsBotTag(contact.other->Owner());
}

bool IsPlayerTag(const engine::Object& object) {
    return object.HasTag(GlobalString::Player);
}

bool IsPlayerTag(const engine::Contact& contact) {
    return IsPlayerTag(contact.other->Owner());
}

bool IsPlayerOrBotTag(engine::Object& object) {
    // A child on this layer need not carry the tag itself, because the root's tag decides.
    return HasCarTag(object.Layer() == engine::Layers::Find(LayersExt::Vehicle) ? *object.Root() : object);
}

bool IsPlayerOrBotTag(const engine::Contact& contact) {
    // Here the touched object answers by its own tag, whatever its layer, without going up to the
    // root.
    return HasCarTag(contact.other->Owner());
}

}  // namespace Ext
