/*
 * Checks the JSON reader at its limits: how deep values may nest, how many members an object may
 * hold, and how short an excerpt of a huge value stays. Texts are generated by two small builders
 * and run through tables of cases. The strict reader refuses a text and names the place, while the
 * salvaging reader drops damaged values, records a path and message for them, and keeps the rest.
 * Structural errors and the member limit still refuse the whole text in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Json.h"

namespace dressup::test {
namespace {

// Wraps inner in depth arrays, so Nested(3) gives [[[1]]]. With one bracket per column, the first
// bracket past a limit of 512 stands at column 513, which the expected messages rely on.
std::string Nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

std::string ObjectWithMembers(std::size_t n) {
    std::string text = "{";
    for (std::size_t i = 0; i < n; ++i) text += (i ? ",\n\"k" : "\n\"k") + std::to_string(i) + "\": 1";
    return text + "}";
}

TEST(JsonLimits, DepthAndObjectSizeAreCappedWithThePlace) {
    struct Case {
        const char* label;
        std::string text;
        bool ok;
        std::string error;
    };
    // Each limit is tried at its last accepted value and one past it. In the objects case a level
    // takes five characters, so the 513th brace stands at column 512 * 5 + 1 = 2561. The
    // 60,000-deep text must fail at the same column as the 513-deep one, which shows that reading
    // stops at the limit instead of going to the bottom.
    const Case cases[] = {
        {"at the depth limit", Nested(kJsonMaxDepth), true, ""},
        {"one deeper", Nested(kJsonMaxDepth + 1), false, "line 1, column 513: values nested more than 512 deep"},
        {"60,000 deep", Nested(60000), false, "line 1, column 513: values nested more than 512 deep"},
        {"deep objects", [] {
             std::string t;
             for (int i = 0; i < 600; ++i) t += "{\"a\":";
             return t + "1" + std::string(600, '}');
         }(), false, "line 1, column 2561: values nested more than 512 deep"},
        {"at the member limit", ObjectWithMembers(kJsonMaxMembers), true, ""},
        {"one member more", ObjectWithMembers(kJsonMaxMembers + 1), false,
         "line 10002, column 1: an object with more than 10000 members"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ordered_json ordered;
        // The same text is read into both document types, the one that keeps member order and the
        // one that sorts, since both must apply the limits and word the error alike.
        nlohmann::json sorted;
        std::string e1, e2;
        EXPECT_EQ(ParseJson(c.text, ordered, e1), c.ok);
        EXPECT_EQ(ParseJson(c.text, sorted, e2), c.ok);
        EXPECT_EQ(e1, c.error);
        EXPECT_EQ(e2, c.error);
    }
}

TEST(JsonLimits, ExcerptsOfUntrustedValuesStayShort) {
    ordered_json deep;
    std::string error;
    ASSERT_TRUE(ParseJson(Nested(500), deep, error)) << error;
    // Only four levels are written out before the dots, so the 500 levels of the value do not
    // lengthen the excerpt.
    EXPECT_EQ(JsonExcerpt(deep), "[[[[...]]]]");

    ordered_json wide = ordered_json::array();
    for (int i = 0; i < 50000; ++i) wide.push_back(i);
    const std::string w = JsonExcerpt(wide);
    EXPECT_LE(w.size(), 70u);
    EXPECT_EQ(w.substr(0, 10), "[0, 1, 2, ");

    EXPECT_EQ(JsonExcerpt(ordered_json(std::string(100000, 'x'))).size(), 63u);
    EXPECT_EQ(JsonExcerpt(ordered_json("Hat")), "\"Hat\"");
    EXPECT_EQ(JsonExcerpt(ordered_json::parse(R"({"a": [1, 2], "b": {}})")), R"({"a": [1, 2], "b": {}})");
    // Not UTF-8: shown with a replacement character instead of throwing.
    EXPECT_EQ(JsonExcerpt(ordered_json(std::string("caf\xe9"))), "\"caf\xef\xbf\xbd\"");
}

// A data file with damaged values loses those values alone; anything else wrong with its
// structure still refuses the whole file, with the library's message.
TEST(JsonSalvage, DamagedValuesAreDroppedAloneAndNamedWithTheirPath) {
    struct Case {
        const char* label;
        std::string text;
        const char* result;   // the document that reads, "" when refused
        const char* damaged;  // "path: message" of each dropped value, one per line
    };
    // A dropped member disappears, but a dropped array element becomes null so that later elements
    // keep their index: [1, NaN, 3] reads as [1,null,3]. The last entries pair a damaged value
    // with a structural error, which must refuse the text even though the value alone could have
    // been dropped.
    const Case cases[] = {
        {"clean", R"({"a": [1, 2.5, "x", true, null], "b": 18446744073709551615})",
         R"({"a":[1,2.5,"x",true,null],"b":18446744073709551615})", ""},
        {"a member", "{\"a\": 1, \"b\": \"\xff\", \"c\": 3}", R"({"a":1,"c":3})",
         "b: a text that is not valid UTF-8\n"},
        {"an element keeps the later indices", R"([1, NaN, 3])", R"([1,null,3])", "[1]: NaN, which is not a JSON value\n"},
        {"each of several", "{\"a\": {\"b\": [Infinity, \"\\udc00x\"]}, \"c\": -}", R"({"a":{"b":[null,null]}})",
         "a.b[0]: Infinity, which is not a JSON value\na.b[1]: a text with a lone surrogate\nc: -, which is not a JSON value\n"},
        {"a damaged member name", "{\"k\xc0\": 1, \"ok\": 2}", R"({"ok":2})",
         "(a damaged name): a damaged member name (a text that is not valid UTF-8)\n"},
        {"an overlong escape and a control character", "[\"\\u12\", \"a\tb\"]", R"([null,null])",
         "[0]: a text with a broken \\u escape\n[1]: a text with a raw control character\n"},
        {"a number beyond a double", R"({"n": -1e400, "m": 1e308})", R"({"m":1e+308})",
         "n: the number -1e400, beyond what a number can hold\n"},
        {"nesting past the limit", "{\"deep\": " + Nested(kJsonMaxDepth + 5) + ", \"x\": 1}",
         nullptr, nullptr},
        {"a byte-order mark", "\xEF\xBB\xBF{\"a\": NaN, \"b\": 1}", R"({"b":1})", "a: NaN, which is not a JSON value\n"},
        {"damaged at the top", "NaN", "", ""},
        {"cut off", R"({"a": NaN, "b": [1, 2)", "", ""},
        {"a missing comma", R"({"a": NaN "b": 1})", "", ""},
        {"a trailing comma", R"([NaN, 1,])", "", ""},
        {"a text that never ends", "{\"a\": NaN, \"b\": \"abc", "", ""},
        {"text after the value", R"([NaN] x)", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ordered_json doc;
        std::string error;
        std::vector<JsonReadIssue> damaged;
        const bool ok = ParseJsonSalvaging(c.text, doc, error, damaged);
        if (!c.result) {  // nesting: the deep value goes, the neighbour stays
            ASSERT_TRUE(ok) << error;
            // On a non-const document, indexing a missing member inserts null, so a lost neighbour
            // would show up here as a failed comparison with 1.
            EXPECT_EQ(doc["x"], 1);
            ASSERT_EQ(damaged.size(), 1u);
            EXPECT_EQ(damaged[0].message, "values nested more than 512 deep");
            EXPECT_EQ(damaged[0].path, "deep[0][0][0][0][0]...");
            continue;
        }
        EXPECT_EQ(ok, *c.result != '\0') << error;
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(doc.dump(), c.result);
        std::string said;
        for (const JsonReadIssue& d : damaged) said += d.path + ": " + d.message + "\n";
        EXPECT_EQ(said, c.damaged);
    }
}

TEST(JsonSalvage, TheMemberLimitStillRefusesTheFile) {
    std::string text = ObjectWithMembers(kJsonMaxMembers + 1);
    // The damaged member goes right after the opening brace, ahead of the others. The 10001 good
    // members exceed the limit by themselves, so the outcome does not depend on whether a dropped
    // member is counted.
    text.insert(1, "\"bad\": NaN,");
    ordered_json doc;
    std::string error;
    std::vector<JsonReadIssue> damaged;
    EXPECT_FALSE(ParseJsonSalvaging(text, doc, error, damaged));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dressup::test
