/*
 * Runs a train along a path: the head advances by distance, and each wagon is drawn after the part
 * ahead of it. In a frame with the engine on, the speed first moves towards its target, then the
 * head is posed on the path, and then the wagons follow from front to back. Placing the train anew
 * projects all its parts onto the path before the same pull sets their spacing. A train location
 * is a marker on a path that tells whether the present lap lies in its range.
 */
#include "game/vehicles/hazards/train.h"

#include "engine/audio/audio_source.h"
#include "engine/runtime/log.h"
#include "engine/runtime/time.h"
#include "game/flow/level/level_manager.h"
#include "game/vehicles/path/routix_source.h"
#include "game/vehicles/path/special_segments.h"

using engine::Object;
using engine::Vec3;
using Managers::LevelManager;

namespace {

/// A speed this little above the target counts as having reached it.
constexpr float SpeedTolerance = 0.01f;
constexpr float ShuntMargin = 10;

}  // namespace

void Train::Describe(engine::Type<Train>& type) {
    type.Field("engineOn", &Train::engineOn);
    type.Field("startOnLevelStart", &Train::startOnLevelStart);
    type.Field("speed", &Train::speed);
    type.Field("speedMax", &Train::speedMax);
    type.Field("acceleration", &Train::acceleration);
    type.Field("deceleration", &Train::deceleration);
    type.Field("routixSource", &Train::routixSource);
    type.Field("end", &Train::end);
    type.Field("lengthOfWagon", &Train::lengthOfWagon);
    type.Field("bodyPartSpacing", &Train::bodyPartSpacing);
    type.Field("bodyParts", &Train::bodyParts);
    type.Field("segments", &Train::segments);
    type.Field("audioSourceTrack", &Train::audioSourceTrack);
}

void Train::SetEngine(bool state) {
    // A call that repeats the present state leaves the sounds alone, so they do not start over.
    if (engineOn == state) return;
    engineOn = state;
    for (const auto& source : audioSourceTrack) {
        if (source) state ? source->Play() : source->Stop();
    }
}

void Train::SetLocation(const Object& location) {
    if (CheckSetUp()) LayOut(location.Position());
}

void Train::Reset() {
    // Before the first frame there is no stored position, and nothing happens. The speed and the
    // engine stay as they are.
    if (CheckSetUp() && initPos) LayOut(*initPos);
}

float Train::GetMaxSpeed() const {
    const CourseSpline::OffsetRange* row = segments ? segments->LastRowAt(dstTravelled) : nullptr;
    return row ? static_cast<float>(row->speedDefault) : speedMax;
}

void Train::OnEnable() {
    if (!CheckSetUp()) return;
    if (!segments) segments = routixSource->Get<SpecialSegments>();
    LayOut(bodyParts.front()->Position());
}

void Train::OnFirstFrame() {
    if (IsSetUp()) initPos = bodyParts.front()->Position();
    const auto level = LevelManager::Instance;
    if (!level) return;
    if (startOnLevelStart) level->OnLevelStart.Add(this, &Train::OnLevelStart);
    level->OnLevelEndedBeforeDialog.Add(this, &Train::OnLevelEnd);
}

void Train::OnFrame() {
    // The quiet check keeps an incomplete train from writing an error to the log in every frame.
    if (!engineOn || !IsSetUp()) return;
    HeadFollowPath();
    UpdateBody();
}

bool Train::IsSetUp() const {
    // The test for an empty list is needed because all_of is true for one, and the callers go on
    // to use the front part.
    return routixSource && !bodyParts.empty() && std::ranges::all_of(bodyParts, [](auto part) { return !!part; });
}

bool Train::CheckSetUp() const {
    if (!IsSetUp()) engine::Log::Error("The train {} needs a track, a head and all its wagons", Owner().Path());
    return IsSetUp();
}

void Train::Shunt(float direction) {
    if (!CheckSetUp()) return;
    Routix::VertexPath& track = routixSource->Path();
    const float distance = track.GetClosestDistanceAlongPath(bodyParts.front()->Position());
    // With a lengthOfWagon of 6, the head moves by 2 * 6 + 10 = 22 along the track.
    LayOut(track.GetPointAtDistance(distance + direction * (2 * lengthOfWagon + ShuntMargin)));
}

void Train::LayOut(const Vec3& headPosition) {
    dstTravelled = routixSource->Path().GetClosestDistanceAlongPath(headPosition);
    PutOnTrack(*bodyParts.front(), dstTravelled);
    for (std::size_t index = 1; index < bodyParts.size(); ++index) {
        const Object& ahead = *bodyParts[index - 1];
        // Two half lengths lie between the middles of neighbours, so a lengthOfWagon of 6 looks 12
        // behind. The part ahead must already be on the track, hence the order from front to back.
        const Vec3 behind = ahead.Position() - ahead.Forward() * (2 * lengthOfWagon);
        PutOnTrack(*bodyParts[index], routixSource->Path().GetClosestDistanceAlongPath(behind));
    }
    UpdateBody();
}

void Train::PutOnTrack(Object& part, float distance) const {
    const Routix::VertexPath& track = routixSource->Path();
    part.SetPose(track.GetPointAtDistance(distance, end), track.GetRotationAtDistance(distance, end));
}

void Train::HeadFollowPath() {
    const float seconds = engine::Time::Delta();
    const float target = GetMaxSpeed();
    if (speed < target) {
        speed += acceleration * seconds;
    } else if (speed > target + SpeedTolerance) {
        speed -= deceleration * seconds;
    } else {
        // Ends the hunting around the target. At 0.1 a second and frames of 0.02 s, 9.999 grows to
        // 10.001, which is within the tolerance of 10 and becomes exactly 10 in the next frame.
        speed = target;
    }
    dstTravelled += speed * seconds;
    PutOnTrack(*bodyParts.front(), dstTravelled);
}

void Train::UpdateBody() {
    for (std::size_t index = 1; index < bodyParts.size(); ++index) {
        const Object& ahead = *bodyParts[index - 1];
        Object& wagon = *bodyParts[index];
        const Vec3 coupling = ahead.Position() - ahead.Forward() * lengthOfWagon;
        // Only the excess over the spacing is made up. With a spacing of 4, a head that moves on
        // from 4 to 4.2 ahead leaves a slack of 0.2, and the wagon moves that far towards the
        // coupling.
        const float slack = engine::Distance(wagon.Position(), ahead.Position()) - bodyPartSpacing;
        wagon.SetPosition(engine::MoveTowards(wagon.Position(), coupling, slack));
        wagon.LookAt(coupling, ahead.Up());
    }
}

void TrainLocation::Describe(engine::Type<TrainLocation>& type) {
    type.Field("path", &TrainLocation::path);
    type.Field("fromLoop", &TrainLocation::fromLoop);
    type.Field("toLoop", &TrainLocation::toLoop);
}

void TrainLocation::SnapToPath() {
    Routix::VertexPath& track = path->Path();
    const float distance = track.GetClosestDistanceAlongPath(Owner().Position());
    Owner().SetPose(track.GetPointAtDistance(distance, Routix::EndOfPathInstruction::Stop),
                    track.GetRotationAtDistance(distance, Routix::EndOfPathInstruction::Stop));
}

bool TrainLocation::CheckCondition() const {
    const int loop = LevelManager::Instance->LoopCount();
    // A range from 2 to 4 holds in laps 2, 3 and 4, equal ends pick a single lap, and a range that
    // starts after its end never holds.
    return fromLoop <= loop && loop <= toLoop;
}
