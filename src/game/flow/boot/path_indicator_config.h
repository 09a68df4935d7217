/*
 * Describes the markers along the road as data: which templates to use, how many of them, how far
 * apart and in which colours. The fields are filled under the names given in Describe and read
 * through const getters. Only GradientAt computes something, blending between neighbouring colours
 * of a list.
 */
#pragma once

#include "engine/content/assets.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/reflection/type.h"

namespace _Scripts_::SOScripts {

/// How the arrows, lane lines and distance signs along the road look. Distances are metres.
class PathIndicatorConfig : public engine::Asset {
public:
    static void Describe(engine::Type<PathIndicatorConfig>& type);

    /// The colour at a share of the gradient; white when that is empty.
    engine::Color GradientAt(float share) const;

    bool ShowBands() const { return showBands; }
    bool ShowLines() const { return showLines; }

    // Returned by reference, like the other templates, so it is valid only as long as this asset;
    // a caller that keeps it longer needs its own copy of the Ref.
    const engine::Ref<engine::Object>& TemplateIndicator() const { return templateIndicator; }
    int CenterPointOffset() const { return centerPointOffset; }
    int ArrowCount() const { return arrowCount; }
    int DistanceBetween() const { return distanceBetween; }
    float OffsetY() const { return offsetY; }
    engine::Vec3 Offset() const { return offset; }

    const engine::Ref<engine::Object>& TemplateLineIndicator() const { return templateLineIndicator; }
    int PointsToSpawn() const { return pointsToSpawn; }
    int DistanceBetweenOnLines() const { return distanceBetweenOnLines; }
    float OffsetYPointsOnLine() const { return offsetYPointsOnLine; }

    const engine::Ref<engine::Object>& DistanceDisplayerR() const { return distanceDisplayerR; }
    const engine::Ref<engine::Object>& DistanceDisplayerL() const { return distanceDisplayerL; }

private:
    bool showBands = true;
    bool showLines = true;
    bool useRaycast = true;
    /// Evenly spaced colours.
    std::vector<engine::Color> gradient;

    engine::Ref<engine::Object> templateIndicator;
    int centerPointOffset = -30;
    // Describe limits this and pointsToSpawn to between 0 and 1000, because each marker is a
    // separate object.
    int arrowCount = 5;
    int distanceBetween = 10;
    int distanceToComplete = 4;
    int distanceToReset = 30;
    float offsetY = 0.5f;
    engine::Vec3 offset;

    engine::Ref<engine::Object> templateLineIndicator;
    int pointsToSpawn = 20;
    int distanceBetweenOnLines = 10;
    float offsetYPointsOnLine = 0;

    engine::Ref<engine::Object> distanceDisplayerR;
    engine::Ref<engine::Object> distanceDisplayerL;
};

}  // namespace _Scripts_::SOScripts
