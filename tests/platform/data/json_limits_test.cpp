/*
 * Checks the caps the JSON parser puts on nesting and on members per object, and that excerpts
 * stay short for huge values. The texts are generated to land on a cap or past it, so the expected
 * messages can name an exact line and column. The ordered and the sorted JSON type are both parsed
 * and must agree on result and message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Json.h"

namespace dressup::test {
namespace {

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
    // The place is that of the first bracket too many: column 513 for arrays, and 512 * 5 + 1 =
    // 2561 for objects, whose levels take five characters each. 60,000 levels give the same
    // message as 513.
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
    // 500 levels are within the 512 allowed, so the parser accepts what the excerpt then has to
    // shorten.
    ASSERT_TRUE(ParseJson(Nested(500), deep, error)) << error;
    EXPECT_EQ(JsonExcerpt(deep), "[[[[...]]]]");

    ordered_json wide = ordered_json::array();
    for (int i = 0; i < 50000; ++i) wide.push_back(i);
    const std::string w = JsonExcerpt(wide);
    EXPECT_LE(w.size(), 70u);
    EXPECT_EQ(w.substr(0, 10), "[0, 1, 2, ");

    EXPECT_EQ(JsonExcerpt(ordered_json(std::string(100000, 'x'))).size(), 63u);
    EXPECT_EQ(JsonExcerpt(ordered_json("Hat")), "\"Hat\"");
    // A small value is shown whole, with a space after each comma and colon, which a plain dump()
    // leaves out.
    EXPECT_EQ(JsonExcerpt(ordered_json::parse(R"({"a": [1, 2], "b": {}})")), R"({"a": [1, 2], "b": {}})");
    // Not UTF-8: shown with a replacement character instead of throwing.
    EXPECT_EQ(JsonExcerpt(ordered_json(std::string("caf\xe9"))), "\"caf\xef\xbf\xbd\"");
}

}  // namespace
}  // namespace dressup::test
