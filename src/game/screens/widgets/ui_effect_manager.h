#pragma once

#include <deque>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/async/task.h"
#include "engine/scene/component.h"
#include "game/flow/boot/singleton.h"

/// Flies coins across the screen, from a fixed pool. All positions are those of objects on the canvas.
class UIEffectManager final : public Singleton<UIEffectManager> {
public:
    static void Describe(engine::Type<UIEffectManager>& type);

    /// To the default target. Coins that the pool cannot supply are left out.
    void AddCurrencyEffect(engine::Vec3 collectedCoinPosition, int amount);
    void AddCurrencyEffect(engine::Vec3 collectedCoinPosition, engine::Vec3 newTargetPosition, int amount);
    /// Straight up, to the height of the default target.
    void AddCurrencyEffect_Up(engine::Vec3 collectedCoinPosition, int amount);

private:
    void OnCreate() override;

    engine::Task<> Animate(engine::Vec3 collectedCoinPosition, int amount);
    engine::Task<> Fly(engine::Ref<engine::Object> sprite, engine::Vec3 from, engine::Vec3 to);

    engine::Ref<engine::Object> animFlyTarget;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1;
    float timeBetweenSpawn = 0;
    engine::Curve easeType = engine::CurveOf(engine::Ease::InOut);
    /// How far to either side a coin may start, in the units of the layout.
    float spreadOnEnable = 0;
    std::vector<engine::Ref<engine::Object>> partsFlyImageList;

    engine::Vec3 targetPosition;
    std::deque<engine::Ref<engine::Object>> spriteQueue;
};
