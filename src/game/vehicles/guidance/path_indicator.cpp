/*
 * Builds a table of marker poses, one entry per metre of the path, then rolls a fixed set of
 * pooled arrows and lane-line markers along it as the player drives. CreateMarkers fills the table
 * and the marker lists after the first frame. The first placement happens when the level starts,
 * or at the end of CreateMarkers if the level started before that. From then on PointersUpdate
 * compares the look-back distance with the foremost arrow and the oldest row each frame, and moves
 * whatever has fallen behind. Signs are placed with the first placement and do not roll.
 */
#include "game/vehicles/guidance/path_indicator.h"

#include "engine/async/waits.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content_node.h"
#include "engine/physics/casts.h"
#include "engine/render/renderer.h"
#include "game/flow/boot/game_manager.h"
#include "game/flow/boot/path_indicator_config.h"
#include "game/flow/helpers/extension_methods.h"
#include "game/flow/pickups/spawn_manager.h"
#include "game/flow/traps/trap_manager.h"
#include "game/flow/traps/trap_meta.h"
#include "game/vehicles/car/vehicle.h"
#include "game/vehicles/car/vehicle_spline_follow.h"
#include "game/vehicles/path/routix_source.h"
#include "game/vehicles/path/special_segments.h"
#include "game/vehicles/shared/layer_mask_id.h"

using engine::Object;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr const char* ArrowPool = "arrows";
constexpr const char* LinePool = "arrowsBig";
constexpr float MarkerDelay = 0.1f;
// The ray starts this far above the point, so a surface slightly higher than the path is still
// found.
constexpr float ProbeHeight = 2;
/// The least that the foremost arrow leads the look-back point, and the most that a row of markers trails it.
constexpr int ArrowLead = 30;
constexpr int RowTrail = 10;
constexpr int SignSpacing = 100;

/// The place at a height over the track below a point; the point itself where there is no track.
Vec3 DropOntoTrack(const Vec3& point, float height) {
    // A surface hit at height 3 with `height` 0.5 gives 3.5. On a miss the point comes back as it
    // was, without the height added.
    const Vec3 up = engine::Axis::Up;
    const auto hit = engine::Raycast({point + up * ProbeHeight, -up}, engine::Infinity, LayerMaskID::BitLayer::Track());
    return hit ? hit->point + up * height : point;
}

void Show(Object& marker, const Vec3& position, const engine::Quat& rotation) {
    marker.SetPose(position, rotation);
    marker.SetActive(true);
}

/// Without a pool's name, each goes to the pool of its own.
void ReturnMarkers(std::vector<Ref<Object>>& markers, const char* pool = nullptr) {
    // The list is emptied before the loop, so a second call finds nothing and no marker is
    // returned twice.
    for (const Ref<Object>& marker : std::exchange(markers, {})) {
        if (!marker || !SpawnManager::Instance) continue;
        pool ? SpawnManager::Instance->ReturnToPool(marker, pool) : SpawnManager::Instance->ReturnToPool(marker);
    }
}

}  // namespace

void DistanceDisplayer::Describe(engine::Type<DistanceDisplayer>& type) {
    type.Field("text", &DistanceDisplayer::text).Attribute(engine::Required{});
}

void DistanceDisplayer::SetText(int value) {
    text->SetText(std::to_string(value));
}

void PathIndicator::Describe(engine::Type<PathIndicator>& type) {
    type.Field("config", &PathIndicator::config).Attribute(engine::Required{});
}

void PathIndicator::CacheLocations() {
    // Index and distance must stay equal, so a rebuild starts from an empty table.
    ClearCache();
    Routix::VertexPath& samples = path->Path();
    const float laneWidth = path->GetDistBetweenLines();
    // Each entry looks at the point one metre on, so the last metre gets none: a road of 100 fills
    // indices 0 to 98.
    for (int distance = 0; distance < samples.GetRoadLenght() - 1; ++distance) {
        const Vec3 center = samples.GetPos_AtDistKD(distance);
        // The order of the operands decides the side: forward (0,0,1) crossed with up (0,1,0)
        // gives (-1,0,0).
        const Vec3 left = engine::Cross(engine::Normalize(samples.GetDir_AtDist(distance)), engine::Axis::Up);
        const Vec3 toBorder = left * GetOffset(distance);

        Locations& here = locations.emplace_back();
        here.rotation = engine::LookRotation(samples.GetPos_AtDistKD(distance + 1) - center);
        here.rightBorder = DropOntoTrack(center - toBorder, config->OffsetY());
        here.leftBorder = DropOntoTrack(center + toBorder, config->OffsetY());
        // Each pass adds one point on the right and one on the left, at half a lane, one and a
        // half lanes and so on. With lanes 4 wide and PathLines() at 2 the offsets are 2, 6 and
        // 10, which makes six points.
        for (int line = 0; line <= path->PathLines(); ++line) {
            const Vec3 toLine = left * (laneWidth * (static_cast<float>(line) + 0.5f));
            here.lines.push_back(DropOntoTrack(center - toLine, config->OffsetYPointsOnLine()));
            here.lines.push_back(DropOntoTrack(center + toLine, config->OffsetYPointsOnLine()));
        }
    }
}

// Special segments on the same object can vary the width along the road; without them one offset
// holds for the whole path.
float PathIndicator::GetOffset(int distance) const {
    const auto segments = Get<SpecialSegments>();
    return segments ? segments->GetOffset(distance) : path->SplineOffset();
}

void PathIndicator::SetPointersAtStart() {
    // If the markers do not exist yet, the request is only noted, and CreateMarkers calls this
    // again when they do.
    isPlacementDue = !inited;
    if (isPlacementDue) return;
    // Must come before PlaceSigns, which counts its labels from this distance.
    playerDistOnPath = LookBackDistance();
    PlaceMarkersFrom(playerDistOnPath);
    PlaceSigns();
    pointersPlaced = true;
}

void PathIndicator::PointersUpdate() {
    if (!pointersPlaced || !veh) return;
    const int previous = std::exchange(playerDistOnPath, LookBackDistance());
    // A fall of more than half the table means that the path's end was crossed: from 950 to 5 in a
    // table of 1000 is 945, above 500. Rolling back a few metres does not count.
    const bool isNewLap = previous - playerDistOnPath > std::ssize(locations) / 2;
    // Without this the foremost arrow would still be near the end of the path, seem far ahead, and
    // not move for almost a whole lap.
    if (isNewLap) PlaceMarkersFrom(playerDistOnPath);

    // With the look-back point at 100 and the foremost arrow at 125 the lead is 25, so the
    // rearmost pair goes one spacing beyond 125. At most one pair moves in a frame.
    if (frontArrowDistance - playerDistOnPath < ArrowLead) PlaceArrows(frontArrowDistance + config->DistanceBetween());
    // With 20 rows 5 metres apart and the oldest at 0, reaching 11 moves that row to 100, and the
    // row at 5 becomes the oldest. Beyond the end of the table the count goes on but the markers
    // stay where they are.
    if (oldestRowDistance < playerDistOnPath - RowTrail) {
        PlaceLineRow(oldestRowDistance + config->PointsToSpawn() * config->DistanceBetweenOnLines());
        oldestRowDistance += config->DistanceBetweenOnLines();
    }
}

// The pool names must match those used in CreateMarkers. With the lists empty, later placements of
// arrows and rows do nothing.
void PathIndicator::DespawnAll() {
    ReturnMarkers(arrows, ArrowPool);
    ReturnMarkers(arrowsLeft, ArrowPool);
    ReturnMarkers(lineMarkers, LinePool);
}

// Arrow 2 stands three spacings on and looks at the point four spacings on. An index outside the
// list throws.
void PathIndicator::UpdateArrowPos(int index, int startDistance) {
    const auto spacedPoint = [&](int count) {
        return path->Path().GetPos_AtDistKD(startDistance, config->DistanceBetween() * count) + config->Offset();
    };
    Object& arrow = *arrows.at(index);
    arrow.SetPosition(spacedPoint(index + 1));
    arrow.LookAt(spacedPoint(index + 2));
}

void PathIndicator::UpdateArrowsColor() {
    if (arrows.empty()) return;
    const Vec3 lookBack = path->Path().GetPos_LastPointKD(config->CenterPointOffset());
    const auto wayTo = [&](Ref<Object> arrow) { return engine::Distance(arrow->Position(), lookBack); };
    // The front of the list is the rearmost arrow. If it is 15 from the look-back point and the
    // foremost is 60, the gradient is read at 0.25, and both sides take that colour.
    const engine::Color tint = config->GradientAt(engine::InverseLerp(0, wayTo(arrows.back()), wayTo(arrows.front())));
    for (const Markers* side : {&arrows, &arrowsLeft}) {
        for (const Ref<Object>& arrow : *side) arrow->GetInChildren<engine::Renderer>()->tint = tint;
    }
}

void PathIndicator::OnCreate() {
    path = Get<Routix::RoutixSource>();
    GameManager::VehicleLoaded.Add(this, &PathIndicator::OnPlayerLoaded);
    GameManager::LevelStarted.Add(this, &PathIndicator::SetPointersAtStart);
}

void PathIndicator::OnDestroy() {
    DespawnAll();
    // The signs were taken without a pool name, so they go back without one.
    ReturnMarkers(signs);
}

engine::Routine PathIndicator::CreateMarkers() {
    if (locations.empty()) CacheLocations();
    co_await engine::RealSeconds(MarkerDelay);

    // A marker is hidden until it has a place; a pooled one still stands where the last level left it.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters): the lambda is not a coroutine.
    const auto take = [](Markers& markers, int count, Ref<Object> original, const char* pool) {
        // Tops the list up to the count, so markers already held are kept and not taken again.
        while (std::ssize(markers) < count) {
            markers.push_back(SpawnManager::Instance->GetFromPool(original, false, {}, pool));
            markers.back()->SetActive(false);
        }
    };
    // A count of zero leaves the lists empty, which is how the placing methods know to skip a kind
    // that is switched off.
    const int arrowCount = config->ShowBands() ? config->ArrowCount() : 0;
    const int rowCount = config->ShowLines() ? config->PointsToSpawn() : 0;
    take(arrows, arrowCount, config->TemplateIndicator(), ArrowPool);
    take(arrowsLeft, arrowCount, config->TemplateIndicator(), ArrowPool);
    take(lineMarkers, rowCount * path->GetTotalLinesCount(), config->TemplateLineIndicator(), LinePool);

    // Must be set before the call below, which would otherwise only put the placement off again.
    inited = true;
    if (isPlacementDue) SetPointersAtStart();
}

const PathIndicator::Locations* PathIndicator::LocationsAt(int distance) const {
    // The pointer leads into the table and holds only until the cache is cleared or rebuilt.
    return distance >= 0 && distance < std::ssize(locations) ? &locations[distance] : nullptr;
}

int PathIndicator::LookBackDistance() const {
    return path->Path().GetDist_LastPoint(config->CenterPointOffset());
}

void PathIndicator::PlaceMarkersFrom(int distance) {
    // Going from near to far leaves the rearmost pair at the front of the lists and
    // `frontArrowDistance` at the farthest pair placed.
    for (int pair = 0; pair < config->ArrowCount(); ++pair) PlaceArrows(distance + config->DistanceBetween() * pair);

    oldestRowDistance = distance;
    // Rows are filled from the first marker on, so the index points at the oldest row again once
    // the rows have used the whole list.
    takenObjectIndex = 0;
    for (int row = 0; row < config->PointsToSpawn(); ++row)
        PlaceLineRow(distance + config->DistanceBetweenOnLines() * row);
}

void PathIndicator::PlaceArrows(int distance) {
    const Locations* at = LocationsAt(distance);
    if (!at || arrows.empty()) return;
    // Recorded only when the pair really moves. Beyond the end of the table it stays as it was,
    // and the next frames ask again.
    frontArrowDistance = distance;
    Show(*arrows.front(), at->rightBorder, at->rotation);
    Show(*arrowsLeft.front(), at->leftBorder, at->rotation);
    // Both lists turn together, so a right arrow and its left partner keep the same index.
    ExtensionMethods::MoveFirstToEnd(arrows);
    ExtensionMethods::MoveFirstToEnd(arrowsLeft);
}

void PathIndicator::PlaceLineRow(int distance) {
    const Locations* at = LocationsAt(distance);
    if (!at || lineMarkers.empty()) return;
    for (const Vec3& position : at->lines) {
        Show(*lineMarkers[takenObjectIndex], position, at->rotation);
        takenObjectIndex = (takenObjectIndex + 1) % lineMarkers.size();
    }
}

void PathIndicator::PlaceSigns() {
    const auto finish = Managers::TrapManager::Instance ? Managers::TrapManager::Instance->GetTrapMeta() : nullptr;
    if (!finish || !veh) return;
    const int limit =
        path->Path().GetDistanceKDTree1(finish->Owner().Position()) - engine::ToInt(veh->Spline()->GetDistOnPath());
    // Labels count from the look-back point: if that is at 5, the signs at 105 and 205 read 100
    // and 200.
    for (int label = SignSpacing; playerDistOnPath + label < limit; label += SignSpacing) {
        const Locations* at = LocationsAt(playerDistOnPath + label);
        // Later labels lie farther still, so the first miss ends the row of signs.
        if (!at) return;
        const Vec3 ahead = at->rotation * engine::Axis::Forward;
        PlaceSign(config->DistanceDisplayerR(), at->rightBorder, ahead, label);
        PlaceSign(config->DistanceDisplayerL(), at->leftBorder, ahead, label);
    }
}

void PathIndicator::PlaceSign(Ref<Object> original, const Vec3& position, const Vec3& ahead, int label) {
    // Kept in `signs` so that OnDestroy can return it. The template must carry a
    // DistanceDisplayer.
    const Ref<Object> sign = signs.emplace_back(SpawnManager::Instance->GetFromPool(original, true, position));
    ExtensionMethods::LookAtY(*sign, position + ahead);
    sign->Get<DistanceDisplayer>()->SetText(label);
}
