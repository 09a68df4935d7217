#pragma once

#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "game/vehicles/path/vertex_path.h"

class SpecialSegments;

namespace engine {
class AudioSource;
}

namespace Routix {
class RoutixSource;
}

/// A head that runs along a track of its own, and the wagons that trail it.
class Train : public engine::Component {
public:
    static void Describe(engine::Type<Train>& type);

    /// Starts or stops it, with its sounds.
    void SetEngine(bool state);
    /// Puts the head on the track by an object, with the wagons behind it.
    void SetLocation(const engine::Object& location);
    /// Puts it back where it first stood.
    void Reset();
    // These shunt it along its track by a wagon and ten metres.
    void MoveHeadForward() { Shunt(1); }
    void MoveHeadBack() { Shunt(-1); }
    /// The speed that it strives for now. A segment's speed counts as metres a second here.
    float GetMaxSpeed() const;

private:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLevelStart() { SetEngine(true); }
    void OnLevelEnd() { SetEngine(false); }

    bool IsSetUp() const;
    /// The same, with an error in the log if it is not.
    bool CheckSetUp() const;
    void Shunt(float direction);
    void LayOut(const engine::Vec3& headPosition);
    void PutOnTrack(engine::Object& part, float distance) const;
    void HeadFollowPath();
    void UpdateBody();

    bool engineOn = true;
    bool startOnLevelStart = false;
    /// Metres a second, and their change in a second.
    float speed = 10;
    float speedMax = 10;
    float acceleration = 0.1f;
    float deceleration = 0.1f;
    engine::Ref<Routix::RoutixSource> routixSource;
    Routix::EndOfPathInstruction end = Routix::EndOfPathInstruction::Loop;
    /// From the middle of a part to its coupling.
    float lengthOfWagon = 0;
    /// From the middle of a part to that of the next.
    float bodyPartSpacing = 4;
    /// The head, then the wagons.
    std::vector<engine::Ref<engine::Object>> bodyParts;
    /// The table on the track's object, unless content names another.
    engine::Ref<SpecialSegments> segments;
    std::vector<engine::Ref<engine::AudioSource>> audioSourceTrack;

    float dstTravelled = 0;
    /// Where the head stood in the first frame.
    std::optional<engine::Vec3> initPos;
};

/// A place from which a train starts in some laps.
class TrainLocation : public engine::Component {
public:
    static void Describe(engine::Type<TrainLocation>& type);

    /// Whether the present lap is one of its own.
    bool CheckCondition() const;
    /// Moves it to the nearest point of its track, facing along that.
    void SnapToPath();

private:
    engine::Ref<Routix::RoutixSource> path;
    /// Both count.
    int fromLoop = 0;
    int toLoop = 0;
};
