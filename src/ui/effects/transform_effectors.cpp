/*
 * Computes position, rotation and scale contributions from curve values and passes them to the
 * object's TransformationsController, which combines and writes them. The first contribution finds
 * the controller and obtains an id; later ones reuse both. Rotation runs along precomputed points,
 * and scale is a plain blend. Shake keeps state between calls, moving from one random target to
 * the next, so its calls depend on those before. Slide works out its origin once and then scales
 * it.
 */
#include "ui/effects/transform_effectors.h"

#include "engine/canvas/canvas.h"
#include "engine/math/random.h"
#include "ui/effects/transformations_controller.h"

namespace Halvenir::Effects {
namespace {

using engine::Vec2;
using engine::Vec3;

/// A blend of two rotations takes the short way, so longer turns are cut into pieces of at least this many degrees.
constexpr float ShortestTurnPiece = 80;

/// How far along each axis a shake wanders from one jolt to the next, as a share of its amplitude.
constexpr float ShortestJolt = 0.3f;
// Stays below 2, the width of the range that StartOctave wraps into, so a jolt can't land an axis
// back where it began.
constexpr float LongestJolt = 0.8f;

/// The point of a rectangle at a share from -1 to 1 along each axis, mirrored about its pivot. A share of 0 gives 0.
Vec3 MirroredPoint(const engine::Rectangle& rectangle, Vec2 share) {
    const engine::Rect area = rectangle.Area();
    // The second term shifts the point by the pivot's distance from the centre, doubled. For an
    // area from -25 to 75 with a pivot of 0.25, a share of 1 gives 75 - 50 = 25 and a share of -1
    // gives -25 - 50 = -75. With a centred pivot the shift is zero.
    const Vec2 point =
        glm::mix(area.min, area.max, (share + 1.0f) / 2.0f) + (rectangle.Pivot() - 0.5f) * 2.0f * area.Size();
    return {share.x == 0 ? 0 : point.x, share.y == 0 ? 0 : point.y, 0};
}

}  // namespace

void TransformEffector::Register() {
    // Registering happens once, on the first contribution; a second pass would ask for another id
    // while the old contribution stayed in the sum.
    if (controller) return;
    controller = Internal::TransformationsController::Of(Owner());
    transformationId = controller->Register(transformationId);
}

void TransformEffector::ContributePosition(const Vec3& offset) {
    Register();
    controller->UpdatePosition(transformationId, offset);
}

void TransformEffector::ContributeRotation(const engine::Quat& rotation) {
    Register();
    controller->UpdateRotation(transformationId, rotation);
}

void TransformEffector::ContributeScale(const Vec3& scale, bool isRelative) {
    Register();
    if (isRelative) {
        controller->UpdateRelativeScale(transformationId, scale);
    } else {
        // An absolute scale carries no id, so among several such effectors on one object the last
        // to write wins. Relative scales are kept per id and multiplied.
        controller->SetAbsoluteScale(scale);
    }
}

void RotateEffector::RebuildControlPoints() {
    const Vec3 turn = glm::abs(Data().targetRotation - Data().startRotation);
    // Uses the axis with the largest turn. 200 degrees give floor(200 / 80) = 2 pieces of 100; 60
    // degrees give 0, raised to 1, which also keeps the division below valid. A piece stays under
    // 160 degrees on each axis, short of the 180 at which a blend would go the other way round.
    const int pieces = std::max(1, engine::FloorToInt(std::max({turn.x, turn.y, turn.z}) / ShortestTurnPiece));
    controlPoints.clear();
    for (int index = 0; index <= pieces; ++index) {
        const float share = static_cast<float>(index) / static_cast<float>(pieces);
        controlPoints.push_back(engine::FromEuler(glm::mix(Data().startRotation, Data().targetRotation, share)));
    }
}

void RotateEffector::ProcessPlayForward(float t, bool) {
    const int pieces = static_cast<int>(controlPoints.size()) - 1;
    const float place = t * static_cast<float>(pieces);
    // With 2 pieces, t = 0.75 gives place 1.5: piece 1, half done. At t = 1 the place is 2, and
    // the clamp keeps piece 1 with a remainder of 1, so that piece + 1 stays inside the list.
    const int piece = engine::Clamp(engine::FloorToInt(place), 0, pieces - 1);
    ContributeRotation(engine::Lerp(controlPoints[piece], controlPoints[piece + 1], place - static_cast<float>(piece)));
}

void ScaleEffector::ProcessPlayForward(float t, bool) {
    // Unclamped, so a curve that overshoots shows: from 0 to 1, a t of 1.1 scales to 1.1.
    ContributeScale(engine::LerpUnclamped(Data().From(), Data().To(), t), Data().useRelativeScale);
}

void ShakeEffector::Reset() {
    ContributePosition({});
    ContributeRotation({});
    currentOctave = 0;
    positionOrigin = {};
    rotationOrigin = {};
}

void ShakeEffector::ProcessPlayForward(float t, bool) {
    // The share of the current octave that is done. With 8 octaves, t = 0.3 and currentOctave 2,
    // it is 2.4 - 2 = 0.4.
    const float octaveProgress = t * static_cast<float>(Data().octaveCount) - static_cast<float>(currentOctave);
    if (octaveProgress >= 1) StartOctave(t);
    // StartOctave has just made the old target the new origin, so a fresh octave is shown from 0
    // and continues where the last one ended.
    Show(octaveProgress >= 1 ? 0 : octaveProgress);
    if (t >= 1) ComeToRest();
    // A run played backwards ends here, and must not leave the object in mid-jolt.
    if (t <= 0) Reset();
}

// Within an octave the share still rises with 1 - t, so it falls as t grows. With 8 octaves and
// currentOctave 1, t = 0.1 gives 7.2 - 7 = 0.2. StartOctave receives 1 - t, which makes the jolts
// grow towards the end of the run.
void ShakeEffector::ProcessPlayReversed(float t, bool) {
    const int octaveCount = Data().octaveCount;
    const float octaveProgress =
        (1 - t) * static_cast<float>(octaveCount) - static_cast<float>(octaveCount - currentOctave);
    if (octaveProgress <= 0) StartOctave(1 - t);
    Show(octaveProgress <= 0 ? 1 : octaveProgress);
    if (t >= 1) ComeToRest();
}

void ShakeEffector::Show(float octaveProgress) {
    ContributePosition(engine::Lerp(positionOrigin, positionTarget, octaveProgress));
    ContributeRotation(engine::Lerp(rotationOrigin, rotationTarget, octaveProgress));
}

void ShakeEffector::StartOctave(float progress) {
    currentOctave = progress <= 0 ? 0 : currentOctave + 1;
    const float strength = 1 - engine::Clamp01(progress);
    // Worked out before the loop, which overwrites the signs for the next octave. With a positive
    // amplitude the turns alternate in direction. Strength fades with progress: 0.25 leaves 0.75
    // of the amplitude.
    const Vec3 turn = lastRotationSigns * Data().rotationAmplitude * strength;
    for (int axis = 0; axis < 3; ++axis) {
        const float jolt = engine::Random.Range(ShortestJolt, LongestJolt);
        const float wandered = lastPositionOnSphere[axis] + (engine::Random.Value() < 0.5f ? -jolt : jolt);
        // Wraps the value into -1..1: 0.9 plus a jolt of 0.5 is 1.4, which becomes 2.4, then 0.4,
        // then -0.6.
        lastPositionOnSphere[axis] = engine::Repeat(wandered + 1, 2) - 1;
        lastRotationSigns[axis] = -engine::Sign(turn[axis]);
    }
    positionOrigin = std::exchange(positionTarget, lastPositionOnSphere * Data().positionAmplitude * strength);
    rotationOrigin = std::exchange(rotationTarget, engine::FromEuler(turn));
}

void ShakeEffector::ComeToRest() {
    ContributePosition({});
    ContributeRotation({});
    // Sets the octave counter back to 0 and draws a full-strength target for the next run. It
    // comes after the zero contributions and adds none itself, so the object stays at rest.
    StartOctave(0);
}

void SlideEffector::ProcessPlayForward(float t, bool transition) {
    // The off-screen origin is measured from where the object stands, so it is taken once, before
    // this effector's own offset moves it. Until the effector is active, origin is zero and the
    // object stays in place.
    if (!isCalculated && IsActiveAndEnabled()) {
        origin = Data().offScreen ? OffScreenOrigin() : Data().offset;
        isCalculated = true;
    }
    // With t = 0.25, a transition or off-screen slide shows 0.75 of the origin and reaches rest at
    // 1; otherwise 0.25 of the offset is shown, and the full offset at 1.
    ContributePosition(origin * (transition || Data().offScreen ? 1 - t : t));
}

Vec3 SlideEffector::OffScreenOrigin() const {
    const auto own = Get<engine::Rectangle>();
    const auto canvas = Owner().GetInParents<engine::Canvas>();
    if (!own || !canvas) return {};

    const Vec2 direction = Data().ReflectedDirection();
    const float reach = std::max(std::abs(direction.x), std::abs(direction.y));
    // Dividing by the longer component puts the point on the canvas's border: (0.6, 0.8) becomes
    // (0.75, 1). A zero direction skips the division.
    const Vec3 edge = MirroredPoint(*engine::Rectangle::Of(canvas->Owner()), reach > 0 ? direction / reach : Vec2());
    // Adds the object's own extent so that it clears the edge entirely. With centred pivots and no
    // scaling, a canvas 1920 wide and an object 100 wide give 960 + 50 = 1010, which leaves the
    // object's left side at 960.
    Vec3 outside = canvas->Owner().PointToWorld(edge + MirroredPoint(*own, glm::sign(direction)));
    // An axis without direction keeps the object's own world position, so a slide to the top does
    // not drift sideways.
    if (direction.x == 0) outside.x = Owner().Position().x;
    if (direction.y == 0) outside.y = Owner().Position().y;
    return Owner().PointToLocal(outside);
}

}  // namespace Halvenir::Effects
