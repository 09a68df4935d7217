/*
 * Registers the enums and classes of the path code with the engine's type system, under the names
 * given as strings. Those strings are separate from the C++ identifiers, so renaming a class here
 * does not rename its registered type.
 */
#include "game/vehicles/path/types.h"

#include "game/vehicles/path/path_placement.h"
#include "game/vehicles/path/routix_source.h"
#include "game/vehicles/path/special_segments.h"

void RegisterPathTypes() {
    using namespace Routix;
    using Mode = BezierPath::ControlMode;
    using End = EndOfPathInstruction;

    engine::TypeModule types("Game");
    // Each enum is listed value by value, so a new enumerator needs an entry here to have a
    // registered name.
    types.AddEnum<PathSpace>("Routix.PathSpace",
                             {{"xyz", PathSpace::xyz}, {"xy", PathSpace::xy}, {"xz", PathSpace::xz}});
    types.AddEnum<Mode>("Routix.BezierPath.ControlMode", {{"Aligned", Mode::Aligned},
                                                          {"Mirrored", Mode::Mirrored},
                                                          {"Free", Mode::Free},
                                                          {"Automatic", Mode::Automatic}});
    types.AddEnum<End>("Routix.EndOfPathInstruction",
                       {{"Loop", End::Loop}, {"Reverse", End::Reverse}, {"Stop", End::Stop}});
    types.Add<BezierPath>("Routix.BezierPath");
    types.Add<RoutixSourceData>("Routix.RoutixSourceData");
    types.Add<RoutixSource>("Routix.RoutixSource");
    types.Add<PathPlacement>("Routix.PathPlacement");
    types.Add<PathRow>("Routix.PathRow");
    types.Add<CourseSpline::OffsetRange>("CourseSpline.OffsetRange");
    // Carries no prefix, as the class lies outside both namespaces, unlike its row type above.
    types.Add<SpecialSegments>("SpecialSegments");
}
