#pragma once

#include "engine/scene/object.h"

/// What a car knows of the last hit that it took.
struct CollisionInfo {
    void Clear() { *this = {}; }

    /// The other collider was a ramming collider.
    bool isHeadColl = false;
    /// The real opponent: a whole car, and not the piece of it that touched.
    engine::Ref<engine::Object> lastEnemy;
    /// The other is a bot, hit on its body.
    bool lastEnemyTagIsBot = false;
    bool getHitByAttacker = false;
    bool giveHitByAttacker = false;
    /// A drop of pickups was started for this hit.
    bool staffSpawned = false;
    /// The closing speed along the normal, capped.
    float hitForce = 0;
    float redDmgPercent_HeadCol = 1;
    float redColForcePercent_HeadCol = 1;
    engine::Vec3 collPoint;
    engine::Vec3 collNormal;
    /// The part of the relative velocity that lies along the normal.
    engine::Vec3 collImpact;
    /// The relative velocity.
    engine::Vec3 dir;
    float damage = 0;
};
