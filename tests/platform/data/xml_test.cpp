/*
 * Feeds ParseXml string literals and checks the returned bool together with its two out
 * parameters. Accepted text is read back through pugixml nodes, while rejected text must leave a
 * message that says where or why. Each parse gets a fresh document and error string, so no result
 * carries over.
 */
#include <gtest/gtest.h>

#include "platform/data/Xml.h"

namespace dressup::test {
namespace {

TEST(Xml, ParsesElementsAndAttributes) {
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(ParseXml("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n  <group><text key=\"coins\" value=\"монет\"/></group>\n</Texts>",
                         doc, error))
        << error;
    // pugixml returns null nodes for missing children, so a broken path gives empty strings and
    // failed comparisons, not a crash.
    const pugi::xml_node entry = doc.child("Texts").child("group").child("text");
    EXPECT_STREQ(entry.attribute("key").value(), "coins");
    EXPECT_STREQ(entry.attribute("value").value(), "монет");
}

TEST(Xml, ByteOrderMarkAndDeclarationAreAccepted) {
    pugi::xml_document doc;
    std::string error;
    EXPECT_TRUE(ParseXml("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Texts><text key=\"a\" value=\"b\"/></Texts>\n", doc, error))
        << error;
    EXPECT_STREQ(doc.document_element().name(), "Texts");
}

TEST(Xml, FailuresSayWhere) {
    struct Case { const char* text; const char* where; };
    // Each fragment is searched for inside the message, so the surrounding wording may change.
    // Columns count from 1 and offsets from 0: "<Texts/>" takes eight characters, so the stray
    // text after it starts at column 9.
    const Case cases[] = {
        {"<Texts>\n  <text key=\"a\" value=\"b\">\n</Texts>", "line 3"},  // mismatched end tag
        {"<Texts><text key=\"a value=\"b\"/></Texts>", "line 1"},
        {"?xml version=\"1.0\"?><Texts/>", "text outside the document element"},  // lost its "<"
        {"<Texts/>trailing", "line 1, column 9"},
        {"<Texts/><Texts/>", "more than one document element"},
        {"", "no document element"},
        {"<!-- only a comment -->", "no document element"},
        {"just words", "line 1, column 1 (offset 0): text outside the document element"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        std::string error;
        EXPECT_FALSE(ParseXml(c.text, doc, error)) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

}  // namespace
}  // namespace dressup::test
