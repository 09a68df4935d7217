/*
 * Draws text that stands in the world and animates numbers that pop up there. An enabled world
 * text adds itself to the current canvas system and leaves it when disabled; PaintFor turns it
 * into quads for one camera. Spawning on a damage number's template takes a copy from the pool,
 * sets its text, start and travel, poses it and only then activates it. OnFrame ages the copy and
 * poses it again until its duration is over, when it goes inactive but stays in the pool.
 */
#include "engine/canvas/text/world_text.h"

#include <algorithm>

#include "engine/canvas/canvas_system.h"
#include "engine/canvas/paint/quad_painter.h"
#include "engine/content/content_node.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/runtime/log.h"
#include "engine/scene/instantiate.h"

namespace engine {
namespace {

constexpr float MetresPerUnit = 0.01f;
/// A full pool is made at the start, one object each; the packaged game keeps 16.
constexpr double LargestPool = 1000;
/// Whatever its size, a text in the world is drawn from glyphs of this many pixels.
constexpr float GlyphPixels = 64;

/// The shares of a damage number's life in which it pops up and fades away.
constexpr float PopShare = 0.18f;
constexpr float FadeShare = 0.3f;
constexpr float PopOvershoot = 0.6f;

}  // namespace

void WorldText::Describe(Type<WorldText>& type) {
    type.Base<Text>();
    type.Field("facesCamera", &WorldText::facesCamera);
    type.Field("isOnTop", &WorldText::isOnTop);
    type.Field("apparentDistance", &WorldText::apparentDistance);
}

WorldText::WorldText() {
    TextFormat format;
    format.wraps = false;
    SetFormat(format);
}

void WorldText::OnEnable() {
    CanvasSystem::Current().Add(*this);
}

void WorldText::OnDisable() {
    CanvasSystem::Current().Remove(*this);
}

void WorldText::PaintFor(const Camera& camera, Painter& painter, Atlas& atlas) const {
    const Vec3 position = Owner().Position();
    const float distance = Dot(position - camera.Owner().Position(), camera.Owner().Forward());
    // The distance runs along the camera's forward axis, so a point beside or behind the camera
    // gives 0 or less and is skipped.
    if (distance <= 0 || distance > camera.farPlane) return;

    // Growing with the distance cancels the perspective: with an apparentDistance of 10, a text 20
    // metres ahead is drawn at twice its size.
    const float scale = MetresPerUnit * (apparentDistance > 0 ? distance / apparentDistance : 1);
    // A font size below 1 counts as 1, which keeps the division from zero. A size of 32 gives 2
    // glyph pixels per unit.
    QuadPainter quads(painter, atlas, GlyphPixels / static_cast<float>(std::max(FontSize(), 1)));
    quads.matrix = Compose(position, (facesCamera ? camera.Owner() : Owner()).Rotation(), Owner().WorldScale() * scale);
    quads.brush.isOnTop = isOnTop;
    painter.BeginGroup(position);
    Contain(Name(), [&] { Paint(quads); });
}

void DamageNumber::Describe(Type<DamageNumber>& type) {
    type.Field("poolSize", &DamageNumber::poolSize).Attribute(NumberRange{0, LargestPool});
    type.Field("duration", &DamageNumber::duration);
    type.Field("rise", &DamageNumber::rise);
    type.Field("spread", &DamageNumber::spread);
}

Ref<DamageNumber> DamageNumber::Spawn(const Vec3& point, float value, const Color& color) {
    const Ref<DamageNumber> number = TakeFromPool();
    const Ref<Text> text = number->Get<Text>();
    text->SetText(std::to_string(RoundToInt(value)));
    text->SetColor(color);
    number->start = point;
    // Spread and rise are those of the template, while the copy's own duration times the movement.
    number->travel = Vec3(Random.Range(-spread, spread), rise, 0);
    number->age = 0;
    // A reused copy still has the place, scale and alpha of its last showing, so it is posed
    // before it becomes active.
    number->Pose();
    number->Owner().SetActive(true);
    return number;
}

Ref<DamageNumber> DamageNumber::TakeFromPool() {
    // References that have become empty must go before the front one is dereferenced below.
    std::erase_if(pool, [](const Ref<DamageNumber>& number) { return !number; });
    // All live equally long, so if any is free, the oldest is.
    const bool isOldestFree = !pool.empty() && !pool.front()->Owner().IsActive();
    // A poolSize of 0 or less counts as 1, so an empty pool always takes the other branch and the
    // rotation has a front to move.
    if (isOldestFree || std::ssize(pool) >= std::max(poolSize, 1)) {
        // The front moves to the back, which keeps the order of spawning: 1 2 3 becomes 2 3 1.
        std::ranges::rotate(pool, pool.begin() + 1);
    } else {
        pool.push_back(Instantiate(Ref(this)));
    }
    return pool.back();
}

void DamageNumber::OnFrame() {
    age += Time::RealDelta();
    if (age >= duration) return Owner().SetActive(false);
    Pose();
}

void DamageNumber::Pose() {
    const float life = InverseLerp(0, duration, age);
    const float pop = InverseLerp(0, PopShare, life);
    // The movement slows towards its end: at half its life the number has covered 0.5 * 1.5 = 0.75
    // of the way.
    Owner().SetPosition(start + travel * life * (2 - life));
    // At a pop of 0.5 the scale is 0.5 + 0.6 = 1.1. The sine is back at 0 when pop reaches 1,
    // which leaves a scale of 1.
    Owner().SetLocalScale(Vec3(pop + PopOvershoot * std::sin(pop * Pi)));
    // The bounds are reversed so that alpha falls: 1 at a life of 0.7, 0.5 at 0.85 and 0 at the
    // end.
    Get<Text>()->SetAlpha(InverseLerp(1, 1 - FadeShare, life));
}

}  // namespace engine
