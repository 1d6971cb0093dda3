// The short forms hand-written scene files use for the engine's value types.
#include <gtest/gtest.h>

#include "platform/data/Json.h"

using namespace dressup;

namespace {

template <class T> bool Read(const char* text, T& out, std::string* error = nullptr) {
    // parse throws on text that is not JSON, so callers pass valid JSON and only its form is
    // judged. A given error is filled on success too.
    JsonReadContext ctx;
    const bool ok = FromJson(ordered_json::parse(text), out, ctx);
    if (error) *error = ctx.Describe();
    return ok;
}

TEST(JsonForms, VectorsReadFromArraysAndObjects) {
    const struct { const char* json; Vector3 want; } cases[] = {
        {"[1, 2, 3]", {1, 2, 3}},
        {"[1.5, -2]", {1.5f, -2, 0}},  // z defaults to 0
        {R"({"x": 4, "y": 5, "z": 6})", {4, 5, 6}},
    };
    for (const auto& c : cases) {
        // Starting from nines shows that a two-element array sets z to 0 instead of leaving the
        // old value.
        Vector3 v{9, 9, 9};
        EXPECT_TRUE(Read(c.json, v)) << c.json;
        EXPECT_EQ(v, c.want) << c.json;
    }
    Vector2 v2;
    EXPECT_TRUE(Read("[7, 8]", v2));
    EXPECT_EQ(v2, (Vector2{7, 8}));
}

TEST(JsonForms, ColoursReadFromHexArraysAndObjects) {
    // Without an alpha part, six hex digits and three-element arrays both give alpha 1. Hex 80 is
    // 128, so alpha becomes 128 / 255, about 0.502.
    const struct { const char* json; Color want; } cases[] = {
        {R"("#FF0000")", {1, 0, 0, 1}},
        {R"("#00ff0080")", {0, 1, 0, 128 / 255.0f}},
        {"[0.25, 0.5, 0.75]", {0.25f, 0.5f, 0.75f, 1}},
        {"[0, 0, 0, 0]", {0, 0, 0, 0}},
        {R"({"r": 1, "g": 1, "b": 0, "a": 0.5})", {1, 1, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        Color col;
        EXPECT_TRUE(Read(c.json, col)) << c.json;
        EXPECT_NEAR(col.r, c.want.r, 1e-6) << c.json;
        EXPECT_NEAR(col.g, c.want.g, 1e-6) << c.json;
        EXPECT_NEAR(col.b, c.want.b, 1e-6) << c.json;
        EXPECT_NEAR(col.a, c.want.a, 1e-6) << c.json;
    }
    // Records still write colours as r, g, b, a.
    EXPECT_EQ(ToJson(Color{1, 0, 0.5f, 1}).dump(), R"({"r":1.0,"g":0.0,"b":0.5,"a":1.0})");
}

TEST(JsonForms, RotationsReadFromEulerDegreesAnAngleOrAQuaternion) {
    Quaternion q;
    ASSERT_TRUE(Read("[0, 0, 90]", q));
    EXPECT_NEAR(q.EulerAngles().z, 90, 1e-3);
    // A bare number is a turn about z in degrees, the same as [0, 0, 45].
    ASSERT_TRUE(Read("45", q));
    EXPECT_NEAR(q.EulerAngles().z, 45, 1e-3);
    ASSERT_TRUE(Read(R"({"x": 0, "y": 0, "z": 0, "w": 1})", q));
    EXPECT_EQ(q, Quaternion::Identity());
}

TEST(JsonForms, BadFormsAreReportedAndKeepTheValue) {
    const char* bad[] = {R"("#GG0000")", R"("#FFF")", "[1, 2]", "[1, \"x\", 3]", "true"};
    for (const char* json : bad) {
        Color col{0.1f, 0.2f, 0.3f, 0.4f};
        std::string error;
        EXPECT_FALSE(Read(json, col, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
        // Short forms are all or nothing: in [1, "x", 3] the first element is good, yet red stays
        // 0.1. One element too many is refused just the same below.
        EXPECT_EQ(col, (Color{0.1f, 0.2f, 0.3f, 0.4f})) << json;
    }
    Vector3 v{1, 1, 1};
    EXPECT_FALSE(Read("[1, 2, 3, 4]", v));
    EXPECT_EQ(v, (Vector3{1, 1, 1}));
}

}  // namespace
