/*
 * Checks the conversion of C++ records to JSON and back, both as a JSON tree and as text. The test
 * records list their members in a Fields template; writing and reading go through that one list,
 * and its order is the order of the keys and of the reported issues. Reading fills an existing
 * object, and a member that cannot be read is noted in the context with its path while the others
 * are still taken in. A type with its own form plugs in by specialising JsonCodec, with extra
 * state carried in a derived context.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/core/Math.h"
#include "platform/data/Json.h"

namespace dressup {

// A handle type the built-in codecs do not know; written as "#<id>" through a specialisation
// that reads a prefix from its own context, as the scene module does for references.
struct Handle {
    int id = -1;
    bool operator==(const Handle&) const = default;
};

struct PrefixReadContext : JsonReadContext {
    // Codecs receive the context by reference to its base, so this member survives the trip
    // through the generic reading code.
    std::string prefix = "#";
};

template <>
struct JsonCodec<Handle> {
    static void Write(ordered_json& out, const Handle& h, JsonWriteContext&) { out = "#" + std::to_string(h.id); }
    static bool Read(const ordered_json& j, Handle& h, JsonReadContext& ctx) {
        // The cast is unchecked, so a record holding a Handle must be read with a
        // PrefixReadContext and not with the plain base.
        const auto& prefix = static_cast<PrefixReadContext&>(ctx).prefix;
        // rfind with position 0 matches only at the start, so this is a starts-with test. The type
        // is tested first because get<std::string> throws for other types.
        if (!j.is_string() || j.get<std::string>().rfind(prefix, 0) != 0) {
            ctx.Error("expected a handle");
            return false;
        }
        // For "#4" the prefix is cut off and "4" gives 4. stoi throws if no number follows the
        // prefix, so only the prefix itself is reported as an issue.
        h.id = std::stoi(j.get<std::string>().substr(prefix.size()));
        return true;
    }
};

namespace test {
namespace {

// The values have gaps, so the number 8 written for Neck cannot be confused with its position in
// the list, which is 2.
enum class Slot { Hair = 0, Body = 2, Neck = 8 };

struct Cloth {
    std::string clothName;
    bool operator==(const Cloth&) const = default;
    // Fields is a template so that the same list serves different visitors, each called with the
    // key and a reference to the member.
    template <class V> void Fields(V& v) { v("clothName", clothName); }
};

struct Outfit {
    std::vector<Cloth> list_Clothes;
    Slot slot = Slot::Hair;
    Color color{0, 0, 0, 0};
    Vector2 offset;
    Vector3 position;
    Quaternion rotation;
    bool isWorn = false;
    int count = 0;
    std::uint8_t small = 0;
    double weight = 0;
    std::optional<std::string> note;
    std::vector<int> numbers;
    std::array<float, 2> pair{0, 0};
    bool operator==(const Outfit&) const = default;
    // A member added to Outfit belongs here and in Sample too. The defaulted comparison covers
    // every member, so one left out of this list fails the round trip, but only if Sample gives it
    // a value other than its default.
    template <class V> void Fields(V& v) {
        v("list_Clothes", list_Clothes);
        v("slot", slot);
        v("color", color);
        v("offset", offset);
        v("position", position);
        v("rotation", rotation);
        v("isWorn", isWorn);
        v("count", count);
        v("small", small);
        v("weight", weight);
        v("note", note);
        v("numbers", numbers);
        v("pair", pair);
    }
};

struct Colouring {
    std::string activeObjName;
    Color color{0, 0, 0, 0};
    template <class V> void Fields(V& v) {
        v("activeObjName", activeObjName);
        v("color", color);
    }
};

struct Ints {
    // The defaults are 1 and not 0, so a refused number that was stored as 0 would be noticed.
    std::int8_t i8 = 1;
    std::uint16_t u16 = 1;
    int i32 = 1;
    std::int64_t i64 = 1;
    template <class V> void Fields(V& v) { v("i8", i8); v("u16", u16); v("i32", i32); v("i64", i64); }
};
struct Holder {
    Handle target;
    std::vector<Handle> others;
    template <class V> void Fields(V& v) { v("target", target); v("others", others); }
};
// Each member differs from its default. The values are also awkward ones: 200 needs the unsigned
// range, 1.0 / 3.0 the full precision of a double, 0.1f has no exact binary form, one name is not
// ASCII, and the numbers are unsorted so that a change of order shows.
Outfit Sample() {
    Outfit o;
    o.list_Clothes = {{"Dress_1"}, {"Hair_2"}, {"Шапка"}};
    o.slot = Slot::Neck;
    o.color = {1, 0.5f, 0.1f, 0.3f};
    o.offset = {-2.5f, 7};
    o.position = {1, 2, 3};
    o.rotation = Quaternion::Euler(0, 0, 30);
    o.isWorn = true;
    o.count = -42;
    o.small = 200;
    o.weight = 1.0 / 3.0;
    o.note = "remember";
    o.numbers = {3, 1, 2};
    o.pair = {0.25f, 1e-7f};
    return o;
}

std::vector<std::string> Keys(const ordered_json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(Json, RecordRoundTripsWithFieldsInDeclarationOrder) {
    const Outfit original = Sample();
    const ordered_json j = ToJson(original);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"list_Clothes", "slot", "color", "offset", "position", "rotation",
                                                 "isWorn", "count", "small", "weight", "note", "numbers", "pair"}));
    EXPECT_EQ(Keys(j["color"]), (std::vector<std::string>{"r", "g", "b", "a"}));
    EXPECT_EQ(Keys(j["rotation"]), (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(j["slot"], 8);
    EXPECT_EQ(j["list_Clothes"][2]["clothName"], "Шапка");

    // Through text, as a file would be.
    Outfit back;
    JsonReadContext ctx;
    // With unknown members reported, a key that is written but not recognised on reading would
    // fail the test.
    ctx.reportUnknown = true;
    EXPECT_TRUE(FromJsonText(j.dump(4), back, ctx)) << ctx.Describe();
    EXPECT_EQ(back, original);
}

TEST(Json, SavedColouringHasTheExpectedFileForm) {
    Colouring c;
    c.activeObjName = "ImgEditable";
    c.color = {1, 0.5f, 0, 1};
    // The text is indented by four spaces, has no newline at its end, and whole floats keep their
    // ".0".
    EXPECT_EQ(ToJsonText(c),
              "{\n"
              "    \"activeObjName\": \"ImgEditable\",\n"
              "    \"color\": {\n"
              "        \"r\": 1.0,\n"
              "        \"g\": 0.5,\n"
              "        \"b\": 0.0,\n"
              "        \"a\": 1.0\n"
              "    }\n"
              "}");
    Outfit empty;
    EXPECT_EQ(ToJson(empty)["list_Clothes"].dump(), "[]");
    // An empty list is still written as [] and an unset optional as null, so neither key
    // disappears from the file.
    EXPECT_TRUE(ToJson(empty)["note"].is_null());
}

TEST(Json, FloatsAreWrittenShortAndReadBackExactly) {
    struct Case { float value; const char* text; };
    const Case cases[] = {{0.1f, "0.1"}, {0.3f, "0.3"}, {-2.75f, "-2.75"}, {123456.7f, "123456.7"},
                          {1e-7f, "1e-07"}, {1e20f, "1e+20"}, {16777216.0f, "16777216.0"}};
    for (const Case& c : cases) {
        // Widening 0.1f directly gives a double that prints as 0.10000000149011612. The helper has
        // to pick a double that prints as 0.1 and still narrows to the same float.
        EXPECT_EQ(ordered_json(ShortestDoubleForFloat(c.value)).dump(), c.text) << c.value;
    }
    // Every float, whatever its bits, reads back as itself.
    std::mt19937 rng(12345);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Random bits rather than random values reach tiny, huge and negative floats alike. The
        // fixed seed makes a failure repeatable, and the message gives the bits.
        const std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Infinities and NaNs are skipped, as JSON has no number for them. They are 1 in 256 of
        // the bit patterns, so the count checked after the loop stays far above 100,000.
        if (!std::isfinite(f)) continue;
        ++checked;
        const double d = ShortestDoubleForFloat(f);
        ASSERT_EQ(static_cast<float>(d), f) << bits;
        // And through text, as files carry it.
        ASSERT_EQ(static_cast<float>(ordered_json::parse(ordered_json(d).dump()).get<double>()), f) << bits;
    }
    EXPECT_GT(checked, 100000);
}

TEST(Json, WrongTypesAreReportedWithTheirPathAndKeepDefaults) {
    const ordered_json j = ordered_json::parse(R"({
        "list_Clothes": [{"clothName": "Dress_1"}, {"clothName": 5}, "oops", {"clothName": "Hat"}],
        "slot": "Neck",
        "color": {"r": 0.5, "g": "green"},
        "count": 2.5,
        "small": 300,
        "isWorn": 1,
        "numbers": {"a": 1},
        "pair": [1, 2, 3]
    })");
    // count and numbers start away from their defaults, which shows that a failed read keeps what
    // the object held and does not reset it. 2.5 is refused rather than rounded to 2, and 300
    // rather than wrapped to 44.
    Outfit o;
    o.count = 17;
    o.numbers = {9};
    JsonReadContext ctx;
    EXPECT_FALSE(FromJson(j, o, ctx));

    std::vector<std::string> paths;
    for (const auto& issue : ctx.issues) paths.push_back(issue.path);
    // In the record's field order, not the file's.
    EXPECT_EQ(paths, (std::vector<std::string>{"list_Clothes[1].clothName", "list_Clothes[2]", "slot", "color.g",
                                               "isWorn", "count", "small", "numbers", "pair"}))
        << ctx.Describe();
    EXPECT_NE(ctx.issues[0].message.find("expected a string, found number"), std::string::npos);

    // The broken elements 1 and 2 stay in the list as default entries; dropping them would move
    // "Hat" from index 3 to 1.
    ASSERT_EQ(o.list_Clothes.size(), 4u);  // indices keep their meaning
    EXPECT_EQ(o.list_Clothes[0].clothName, "Dress_1");
    EXPECT_EQ(o.list_Clothes[1].clothName, "");
    EXPECT_EQ(o.list_Clothes[2].clothName, "");
    EXPECT_EQ(o.list_Clothes[3].clothName, "Hat");
    EXPECT_EQ(o.slot, Slot::Hair);
    EXPECT_EQ(o.color, (Color{0.5f, 0, 0, 0}));  // the good channel is read, the bad one keeps 0
    EXPECT_EQ(o.count, 17);
    EXPECT_EQ(o.small, 0);
    EXPECT_FALSE(o.isWorn);
    EXPECT_EQ(o.numbers, std::vector<int>{9});
    EXPECT_EQ(o.pair, (std::array<float, 2>{1, 2}));  // too many elements: reported, the fitting ones read
}

TEST(Json, IntegerRangesAreChecked) {
    struct Case { const char* json; const char* badPath; };
    // Most cases are one step outside the type's range. 18446744073709551615 is 2^64 - 1, which
    // the parser can hold as unsigned but which would turn into -1 if simply cast. 1e300 is a
    // floating number, and converting it to int without a range test is undefined in C++.
    const Case cases[] = {
        {R"({"i8": 128})", "i8"},           {R"({"i8": -129})", "i8"},
        {R"({"u16": -1})", "u16"},          {R"({"u16": 65536})", "u16"},
        {R"({"i32": 2147483648})", "i32"},  {R"({"i64": 18446744073709551615})", "i64"},
        {R"({"i32": 1e300})", "i32"},
    };
    for (const Case& c : cases) {
        Ints v;
        JsonReadContext ctx;
        EXPECT_FALSE(FromJson(ordered_json::parse(c.json), v, ctx)) << c.json;
        ASSERT_EQ(ctx.issues.size(), 1u) << c.json;
        EXPECT_EQ(ctx.issues[0].path, c.badPath);
        EXPECT_EQ(v.i8, 1);
        EXPECT_EQ(v.u16, 1);
        EXPECT_EQ(v.i32, 1);
        EXPECT_EQ(v.i64, 1);
    }
    Ints v;
    JsonReadContext ctx;
    // The limits themselves are accepted, and so is 3.0 for an integer because it has no fraction,
    // unlike the 2.5 refused above.
    EXPECT_TRUE(FromJson(ordered_json::parse(R"({"i8": -128, "u16": 65535, "i32": -2147483648, "i64": 3.0})"), v, ctx));
    EXPECT_EQ(v.i8, -128);
    EXPECT_EQ(v.u16, 65535);
    EXPECT_EQ(v.i32, -2147483648);
    EXPECT_EQ(v.i64, 3);
}

// A number too large for a float would read as infinity and be written as null, which the next
// read refuses: the saved file would be lost on its second load.
TEST(Json, FloatsBeyondTheirRangeAreRefusedAndKeepDefaults) {
    struct Case { const char* json; const char* badPath; };
    // The largest float is about 3.4028e38, so 1e39 does not fit. Colours written as objects and
    // plain arrays name the failing part, while the short forms of vectors and rotations are
    // reported as a whole.
    const Case cases[] = {
        {R"({"color": {"r": 1, "g": 1e39}})", "color.g"},
        {R"({"pair": [0, -1e39]})", "pair[1]"},
        {R"({"position": [1e39, 0, 0]})", "position"},
        {R"({"offset": [0, 1e300]})", "offset"},
        {R"({"rotation": 1e39})", "rotation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Outfit v;
        JsonReadContext ctx;
        EXPECT_FALSE(FromJsonText(c.json, v, ctx));
        ASSERT_EQ(ctx.issues.size(), 1u);
        EXPECT_EQ(ctx.issues[0].path, c.badPath);
        EXPECT_EQ(v.color.g, 0.0f);
        EXPECT_EQ(v.pair[1], 0.0f);
        EXPECT_EQ(v.position.x, 0.0f);
        // What is left after the refusal must survive being saved and loaded again.
        Outfit back;
        JsonReadContext again;
        EXPECT_TRUE(FromJsonText(ToJsonText(v), back, again)) << again.Describe();
    }
    Outfit v;
    JsonReadContext ctx;
    // 3.4e38 is just inside the range. 1e-50 is below the smallest float and becomes 0, which is
    // no error because 0 can be saved and read back.
    EXPECT_TRUE(FromJsonText(R"({"color": {"r": 3.4e38, "g": -3.4e38, "b": 1e-50}})", v, ctx)) << ctx.Describe();
    EXPECT_EQ(v.color.r, 3.4e38f);
    EXPECT_EQ(v.color.b, 0.0f);
}

TEST(Json, MissingMembersKeepDefaultsSilently) {
    Outfit o = Sample();
    JsonReadContext ctx;
    ctx.reportUnknown = true;
    // The members not named keep what Sample set, not the defaults of the type, so reading works
    // as an overlay on the object passed in.
    EXPECT_TRUE(FromJson(ordered_json::parse(R"({"count": 5})"), o, ctx));
    Outfit expected = Sample();
    expected.count = 5;
    EXPECT_EQ(o, expected);
}

TEST(Json, UnknownMembersAreReportedOnlyWhenAsked) {
    const ordered_json j = ordered_json::parse(R"({"extra": 1, "list_Clothes": [{"clothName": "a", "size": 2}]})");
    {
        Outfit o;
        JsonReadContext ctx;
        EXPECT_TRUE(FromJson(j, o, ctx));
        EXPECT_EQ(o.list_Clothes.size(), 1u);
    }
    {
        Outfit o;
        JsonReadContext ctx;
        ctx.reportUnknown = true;
        EXPECT_FALSE(FromJson(j, o, ctx));
        ASSERT_EQ(ctx.issues.size(), 2u);
        // The nested record is finished before the outer one looks for leftovers, so its issue
        // comes first although "extra" stands first in the text.
        EXPECT_EQ(ctx.issues[0].path, "list_Clothes[0].size");
        EXPECT_EQ(ctx.issues[1].path, "extra");
        EXPECT_TRUE(ctx.issues[0].unknownField);
        // A false return does not mean nothing was read: the known member next to the unknown one
        // is still filled in.
        EXPECT_EQ(o.list_Clothes.at(0).clothName, "a");
    }
    {
        // The caller's own members can be excluded.
        Cloth c;
        JsonReadContext ctx;
        ctx.reportUnknown = true;
        const std::string_view ignored[] = {"type"};
        // "type" would otherwise be reported here, because reportUnknown is set and Cloth does not
        // list it.
        EXPECT_TRUE(JsonReadFields(ordered_json::parse(R"({"type": "Cloth", "clothName": "x"})"), c, ctx, ignored));
        EXPECT_TRUE(ctx.ok()) << ctx.Describe();
        EXPECT_EQ(c.clothName, "x");
    }
}

TEST(Json, TopLevelProblemsAreReported) {
    Outfit o = Sample();
    JsonReadContext ctx;
    EXPECT_FALSE(FromJsonText("{\"count\": }", o, ctx));
    ASSERT_EQ(ctx.issues.size(), 1u);
    EXPECT_EQ(ctx.issues[0].path, "");
    EXPECT_NE(ctx.issues[0].message.find("line 1, column"), std::string::npos) << ctx.issues[0].message;
    // The text is parsed as a whole before any member is assigned, so a syntax error leaves the
    // object as it was. It belongs to no member, hence the empty path.
    EXPECT_EQ(o, Sample());

    JsonReadContext ctx2;
    EXPECT_FALSE(FromJsonText("[1, 2]", o, ctx2));
    EXPECT_NE(ctx2.Describe().find("expected an object, found array"), std::string::npos);
    EXPECT_EQ(o, Sample());
}

TEST(Json, ParseErrorsSayWhere) {
    ordered_json j;
    std::string error;
    EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": @,\n}", j, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    // Only white space may follow the value, and empty text is not a value at all.
    EXPECT_FALSE(ParseJson("{} trailing", j, error));
    EXPECT_FALSE(ParseJson("", j, error));
    EXPECT_TRUE(ParseJson("  {\"a\": [1, 2.5, \"x\"]} ", j, error));
    EXPECT_EQ(j["a"][1], 2.5);
}

TEST(Json, CustomCodecsAreUsedWithTheirContext) {
    Holder h;
    h.target = {4};
    h.others = {{1}, {2}};
    const ordered_json j = ToJson(h);
    EXPECT_EQ(j.dump(), R"({"target":"#4","others":["#1","#2"]})");

    Holder back;
    PrefixReadContext ctx;
    EXPECT_TRUE(FromJson(j, back, ctx));
    EXPECT_EQ(back.target, Handle{4});
    EXPECT_EQ(back.others, (std::vector<Handle>{{1}, {2}}));

    // Nothing written with "#" matches this prefix. The first refusal does not end the read: the
    // list elements are tried as well, and each adds its own path.
    PrefixReadContext other;
    other.prefix = "@";
    Holder untouched;
    EXPECT_FALSE(FromJson(j, untouched, other));
    EXPECT_EQ(other.issues.at(0).path, "target");
    EXPECT_EQ(other.issues.at(1).path, "others[0]");
    // A refused handle keeps its id of -1, since the codec assigns only after the prefix has
    // matched.
    EXPECT_EQ(untouched.target, Handle{});
}

struct NamedCloth {
    std::string clothName;
    template <class V> void Fields(V& v) { v("clothName", clothName); }
};

TEST(Json, RecordTextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    // The byte f6 is not valid UTF-8 here. On writing it becomes U+FFFD, the three bytes ef bf bd,
    // so the original byte is lost but the text stays readable.
    NamedCloth record{"Pull\xf6" "ver"};
    const std::string text = ToJsonText(record);
    NamedCloth back;
    JsonReadContext ctx;
    ASSERT_TRUE(FromJsonText(text, back, ctx)) << ctx.Describe();
    EXPECT_EQ(back.clothName, "Pull\xef\xbf\xbdver");
}

TEST(Json, MissingFieldsCanBeListed) {
    // "color" counts as present although it is empty, and its missing channels are not listed, so
    // only members of the record itself are named.
    const auto missing = JsonMissingFields(ordered_json::parse(R"({"color": {}})"), Colouring{});
    EXPECT_EQ(missing, std::vector<std::string>{"activeObjName"});
}

}  // namespace
}  // namespace test
}  // namespace dressup
