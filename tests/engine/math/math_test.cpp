/*
 * Checks the conventions of the vector, rotation and rounding helpers at their edges, such as zero
 * vectors, halves and values out of range. Random rotations and a simulated run of frames cover
 * the ordinary cases.
 */
#include <gtest/gtest.h>

#include "engine/math/random.h"

using namespace engine;

namespace {

TEST(Math, KeepsTheRulesOfSpace) {
    EXPECT_LT(Distance(FromEuler({0, 90, 0}) * Axis::Forward, Axis::Right), 1e-5f);
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Right, Axis::Up), 90, 1e-3f);
    // A vector without length gives zero instead of a division by zero.
    EXPECT_EQ(Normalize(Vec3()), Vec3());
    EXPECT_EQ(Sign(0.0f), 1);
    EXPECT_EQ(Sign(-0.0f), 1);
    EXPECT_EQ(LookRotation(Vec3()), Quat());
    // Halves go to the even neighbour, so 2.5 and 3.5 do not both round up.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(ToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(ToInt(std::nan("")), 0);
}

TEST(Math, RotationsSurviveTheirOtherForms) {
    RandomStream random(7);
    // At a pitch of 90 degrees yaw and roll turn about the same axis, so the angles may differ
    // while the rotation must not.
    std::vector<Quat> rotations = {FromEuler({90, 30, 0}), FromEuler({-90, 30, 20}), FromEuler({0, 180, 0})};
    for (int count = 0; count < 200; ++count) rotations.push_back(random.Rotation());
    for (const Quat& rotation : rotations) {
        const Vec3 forward = rotation * Axis::Forward;
        EXPECT_LT(Angle(FromEuler(ToEuler(rotation)), rotation), 0.1f);
        EXPECT_LT(Angle(LookRotation(forward, rotation * Axis::Up), rotation), 0.1f);
        EXPECT_LT(Distance(FromToRotation(Axis::Forward, forward) * Axis::Forward, forward), 1e-3f);
    }
}

TEST(Math, SmoothDampArrivesWithoutOvershootAndIgnoresAFrozenFrame) {
    float value = 0;
    float velocity = 50;
    // A frame of no length must leave the value alone, despite the velocity of 50.
    EXPECT_EQ(SmoothDamp(value, 1, velocity, 0.2f, 0), 0);
    for (int frame = 0; frame < 60; ++frame) {
        value = SmoothDamp(value, 1, velocity, 0.2f, 1.0f / 60);
        ASSERT_LE(value, 1);
    }
    EXPECT_NEAR(value, 1, 1e-3f);
}

}  // namespace
