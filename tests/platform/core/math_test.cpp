/*
 * Checks the arithmetic that motion code steps with: bounded moves, interpolation, and the
 * approximate comparisons that decide when a motion has arrived. Tables of small cases fix single
 * results, and loops then repeat a step until it reports arrival. The loops carry a step cap, so a
 * rule that never lets them finish fails the test instead of hanging it. Bounded moves must land
 * on the target exactly, while fractional ones only come close and need the comparison to end.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Math.h"

using namespace dressup;

namespace {

// A loop "step until equal" must end: the bounded step lands on the target exactly.
TEST(MotionKit, FloatMoveTowardsStepsByAtMostTheAmountAndLandsExactly) {
    struct Case { float from, to, maxDelta, want; };
    const Case cases[] = {
        {0, 1, 0.25f, 0.25f},   // a plain step up
        {1, 0, 0.25f, 0.75f},   // and down
        {0.9f, 1, 0.25f, 1},    // within reach: the target itself
        {0.3f, 0.7f, 0.4f, 0.7f},  // exactly the remaining distance
        {5, 5, 0, 5},           // already there, no step allowed
        {0, 1, -0.5f, -0.5f},   // a negative amount moves away
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoveTowards(c.from, c.to, c.maxDelta), c.want) << c.from << " -> " << c.to;
    }
    float alpha = 0;
    int steps = 0;
    // A step is 1/60 * 2, or 1/30, so 30 steps cover the way from 0 to 1. Rounding in the running
    // sum can leave a sliver that takes a 31st.
    while (alpha != 1 && steps < 1000) { alpha = MoveTowards(alpha, 1, 1.0f / 60 * 2); ++steps; }
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
}

TEST(MotionKit, VectorMoveTowardsGoesStraightAndLandsExactly) {
    struct Case { Vector3 from, to; float maxDistance; Vector3 want; };
    // The way to (3, 4, 0) is 5 long, so a step of 1 covers a fifth of it: (0.6, 0.8, 0). A step
    // of 5 or 7 ends on the target and does not overshoot. In the fourth case there is no distance
    // at all, and so no direction to divide out.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 7, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 2}, 0.5f, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const Vector3 got = Vector3::MoveTowards(c.from, c.to, c.maxDistance);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f);
        EXPECT_NEAR(got.y, c.want.y, 1e-6f);
        EXPECT_NEAR(got.z, c.want.z, 1e-6f);
    }
    Vector2 p{10.3f, -7.1f};
    const Vector2 target{-2.9f, 4.4f};
    int steps = 0;
    // The distance is about 17.5, so steps of 0.37 arrive on the 48th. The loop compares with
    // plain inequality and therefore needs the last step to give the target itself.
    while (p != target && steps < 10000) { p = Vector2::MoveTowards(p, target, 0.37f); ++steps; }
    EXPECT_EQ(p, target);
    EXPECT_LT(steps, 10000);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 4}, 1), Vector2(0, 1));
}

TEST(MotionKit, LerpClampsTheFractionForFloatsVectorsAndColours) {
    struct Case { float t, want; };
    // From 2 to 6, a fraction of 0.25 gives 2 + 4 * 0.25 = 3, while -1 is held to 0 and 3 is held
    // to 1. The colours below run from 0.2 to 0.6, so they share these results divided by ten.
    const Case cases[] = {{-1, 2}, {0, 2}, {0.25f, 3}, {1, 6}, {3, 6}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Lerp(2, 6, c.t), c.want) << c.t;
        const Vector2 v2 = Vector2::Lerp({2, -2}, {6, -6}, c.t);
        EXPECT_FLOAT_EQ(v2.x, c.want);
        EXPECT_FLOAT_EQ(v2.y, -c.want);
        const Vector3 v3 = Vector3::Lerp({2, 0, 2}, {6, 0, 6}, c.t);
        EXPECT_FLOAT_EQ(v3.x, c.want);
        EXPECT_FLOAT_EQ(v3.z, c.want);
        const Color col = Color::Lerp({0.2f, 0.2f, 0.2f, 0.2f}, {0.6f, 0.6f, 0.6f, 0.6f}, c.t);
        EXPECT_FLOAT_EQ(col.r, c.want / 10);
        EXPECT_FLOAT_EQ(col.a, c.want / 10);
    }
    // Without the clamp the fraction runs past both ends: 2 + 4 * 2 = 10.
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 6, 2), 10);
    EXPECT_FLOAT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {1, 1, 1}, -1).y, -1);
}

TEST(MotionKit, QuaternionLerpIsNormalisedAndTakesTheShorterArc) {
    const Quaternion a = Quaternion::Euler(0, 0, 10);
    const Quaternion b = Quaternion::Euler(0, 0, 90);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) {
        const Quaternion q = Quaternion::Lerp(a, b, t);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << t;
    }
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).EulerAngles().z, 50, 1e-3f);
    EXPECT_NEAR(Quaternion::Lerp(a, b, 5).EulerAngles().z, 90, 1e-3f);  // clamped
    // -b is the same rotation as b: the way there must not swing through 180 degrees.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // The dot product of a and -b is negative, the sign that one end must be flipped before
    // mixing. A plain average of the two would normalise to about 230 degrees instead of 50.
    EXPECT_NEAR(Quaternion::Lerp(a, negB, 0.5f).EulerAngles().z, 50, 1e-3f);
    // Halfway between opposite quaternions is not a zero-length quaternion.
    const Quaternion id = Quaternion::Identity();
    // The identity (0, 0, 0, 1) and the half turn (0, 0, 1, 0) average to (0, 0, 0.5, 0.5), whose
    // squared length is 0.5 until it is normalised.
    const Quaternion q = Quaternion::Lerp(id, Quaternion::Euler(0, 0, 180), 0.5f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

TEST(MotionKit, RepeatedQuaternionLerpReachesTheRotationRule) {
    Quaternion q = Quaternion::Euler(0, 0, 350);
    const Quaternion target = Quaternion::Euler(0, 0, 20);
    int steps = 0;
    // The short way from 350 to 20 degrees is 30 degrees through zero. A pass covers about 1/12 of
    // what is left, so the gap shrinks without a last exact step, and the approximate comparison
    // has to end the loop.
    while (!Quaternion::Approximately(q, target) && steps < 10000) {
        q = Quaternion::Lerp(q, target, 1.0f / 60 * 5);
        ++steps;
    }
    EXPECT_LT(steps, 10000);
    EXPECT_TRUE(Quaternion::Approximately(target, Quaternion{-target.x, -target.y, -target.z, -target.w}));
    EXPECT_FALSE(Quaternion::Approximately(Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 0, 1)));
}

TEST(MotionKit, ApproximatelyIsRelativeToTheLargerMagnitude) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case { float a, b; bool want; };
    // The tolerance grows with the values: a gap of 0.0005 is accepted at 1000, while 0.000002 is
    // refused at 1. Near zero a relative tolerance vanishes, and what remains is a floor between 7
    // and 9 of the smallest floats, so even 1e-7 differs from 0.
    const Case cases[] = {
        {1, 1, true},
        {1, 1 + 5e-7f, true},
        {1, 1 + 2e-6f, false},
        {1000, 1000.0005f, true},
        {1000, 1000.01f, false},
        {0, 0, true},
        {0, 7 * tiny, true},
        {0, 9 * tiny, false},
        {0, 1e-7f, false},
        {-2, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.a, c.b), c.want) << c.a << " vs " << c.b;
        EXPECT_EQ(Approximately(c.b, c.a), c.want) << "symmetric: " << c.b << " vs " << c.a;
    }
}

TEST(MotionKit, ColourDistanceUsesAllFourChannels) {
    struct Case { Color a, b; float sqr; bool same; };
    // The squared distance sums the squared channel differences: 0.25 + 0.25 = 0.5 in the third
    // case. The last two differ in alpha by 5e-6 and 2e-5, which puts the limit for "same" between
    // 2.5e-11 and 4e-10.
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, 0, true},
        {{1, 1, 1, 1}, {1, 1, 1, 0}, 1, false},           // alpha counts
        {{0, 0, 0, 1}, {0.5f, 0.5f, 0, 1}, 0.5f, false},
        {{0.2f, 0.3f, 0.4f, 0.5f}, {0.2f, 0.3f, 0.4f, 0.500005f}, 2.5e-11f, true},
        {{0.2f, 0.3f, 0.4f, 0.5f}, {0.2f, 0.3f, 0.4f, 0.50002f}, 4e-10f, false},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Color::SqrDistance(c.a, c.b), c.sqr, 1e-11f);
        EXPECT_EQ(Color::Approximately(c.a, c.b), c.same);
    }
    // Interpolating by a fraction toward a colour ends by the colour rule.
    Color col{1, 0, 0, 1};
    const Color goal{0, 0.5f, 1, 0.25f};
    int steps = 0;
    // A pass leaves 0.9 of the gap, so the squared distance of about 2.81 shrinks by 0.81 each
    // time and reaches the limit after roughly 110 to 120 passes.
    while (!Color::Approximately(col, goal) && steps < 100000) { col = Color::Lerp(col, goal, 0.1f); ++steps; }
    EXPECT_LT(steps, 100000);
}

TEST(MotionKit, VectorApproximatelyAndNormalized) {
    EXPECT_TRUE(Vector3::Approximately({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(Vector3::Approximately({1, 2, 3}, {1, 2, 3.0001f}));
    EXPECT_TRUE(Vector2::Approximately({1, 2}, {1.000001f, 2}));
    EXPECT_FALSE(Vector2::Approximately({1, 2}, {1.0001f, 2}));
    const Vector2 n = Vector2{3, 4}.Normalized();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A zero vector has no direction and comes back as zero, not as a division by its length.
    EXPECT_EQ(Vector3{}.Normalized(), Vector3{});
}

}  // namespace
