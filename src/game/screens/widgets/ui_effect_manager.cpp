/*
 * Sends pooled sprites flying from a point to a target. The public calls settle the target and
 * start Animate, which takes sprites from the front of the queue and starts a Fly for each. Fly
 * moves its sprite and puts it back at the end of the queue.
 */
#include "game/screens/widgets/ui_effect_manager.h"

#include "engine/animation/tween.h"
#include "engine/async/waits.h"
#include "engine/math/random.h"

using engine::Vec3;

void UIEffectManager::Describe(engine::Type<UIEffectManager>& type) {
    type.Field("animFlyTarget", &UIEffectManager::animFlyTarget);
    type.Field("minAnimDuration", &UIEffectManager::minAnimDuration);
    type.Field("maxAnimDuration", &UIEffectManager::maxAnimDuration);
    type.Field("timeBetweenSpawn", &UIEffectManager::timeBetweenSpawn);
    type.Field("easeType", &UIEffectManager::easeType);
    type.Field("spreadOnEnable", &UIEffectManager::spreadOnEnable);
    type.Field("partsFlyImageList", &UIEffectManager::partsFlyImageList);
}

void UIEffectManager::OnCreate() {
    Singleton::OnCreate();
    spriteQueue.assign(partsFlyImageList.begin(), partsFlyImageList.end());
}

void UIEffectManager::AddCurrencyEffect(Vec3 collectedCoinPosition, int amount) {
    AddCurrencyEffect(collectedCoinPosition, animFlyTarget->Position(), amount);
}

void UIEffectManager::AddCurrencyEffect(Vec3 collectedCoinPosition, Vec3 newTargetPosition, int amount) {
    targetPosition = newTargetPosition;
    Animate(collectedCoinPosition, amount);
}

void UIEffectManager::AddCurrencyEffect_Up(Vec3 collectedCoinPosition, int amount) {
    const Vec3 above(collectedCoinPosition.x, animFlyTarget->Position().y, collectedCoinPosition.z);
    AddCurrencyEffect(collectedCoinPosition, above, amount);
}

engine::Task<> UIEffectManager::Animate(Vec3 collectedCoinPosition, int amount) {
    // Stops early when the pool runs dry: with six sprites free and no pause between them, a
    // request for ten sends six.
    for (int sent = 0; sent < amount && !spriteQueue.empty(); ++sent) {
        const engine::Ref<engine::Object> sprite = spriteQueue.front();
        spriteQueue.pop_front();
        // The world scale turns layout units into world units: a spread of 50 at a scale of 0.02
        // shifts the start by up to 1 either way.
        const float offset = engine::Random.Range(-spreadOnEnable, spreadOnEnable) * Owner().WorldScale().x;
        Fly(sprite, collectedCoinPosition + Vec3(offset, 0, 0), targetPosition);
        // Real time keeps the sprites coming while the game is stopped. Zero skips the wait, so
        // the loop runs through without a break.
        if (timeBetweenSpawn != 0) co_await engine::RealSeconds(timeBetweenSpawn);
    }
}

engine::Task<> UIEffectManager::Fly(engine::Ref<engine::Object> sprite, Vec3 from, Vec3 to) {
    sprite->SetActive(true);
    const float seconds = engine::Random.Range(minAnimDuration, maxAnimDuration);
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the lambda is not a coroutine.
    const auto move = [=, this](float time) { sprite->SetPosition(glm::mix(from, to, easeType.Evaluate(time))); };
    // The tween stays linear because easeType already shapes the motion inside move; another ease
    // would be applied on top of it.
    const engine::RoutineHandle flight =
        engine::Tween::Run(*this, seconds, move, {.ease = engine::Ease::Linear, .realTime = true});
    co_await flight;
    sprite->SetActive(false);
    // Returned only after landing, so a sprite in flight cannot be picked for another coin.
    spriteQueue.push_back(sprite);
}
