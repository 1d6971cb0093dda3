// Broken and hostile scene and template files: each gives a clear error line and a safe result,
// never a crash, a flood of lines or unbounded work.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace dressup::test {
namespace {

// A component with one reference and one number, enough to send a bad value down the reference
// path through target. A member other than type, target and count is an unknown field here, which
// the error limit test uses to raise one error per key.
class Holder : public Component {
public:
    Ref<SceneObject> target;
    int count = 0;
    template <class V> void Fields(V& v) {
        v("target", target);
        v("count", count);
    }
};

class BadSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Holder>("Holder");
        RegisterSceneResources();
        assets = (tempDir() / "assets").string();
        Files::CreateFolder(Files::Combine(assets, "scenes"));
        Files::CreateFolder(Files::Combine(assets, "Resources/Templates"));
        Resources::SetAssetsFolder(assets);
        SceneManager::Install();
    }
    // Resources::Clear() follows the write so that a result kept from an earlier load under the
    // same name cannot stand in for the new text. A failed ASSERT leaves only this helper, not the
    // calling test.
    void WriteTemplate(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(assets, "Resources/Templates/" + name + ".json"), text));
        Resources::Clear();
    }
    // The build list is read again after each write, because scenes are started by name and a file
    // added later has to be in the list first.
    void WriteScene(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(assets, "scenes/" + name + ".json"), text));
        SceneManager::ReadBuildList();
    }
    // Counts errors whatever they say. Paired with a count for one fragment, it shows that the
    // expected line was the only one.
    static int Errors() { return Log::Count(LogLevel::Error, ""); }
    // The longest error line: a message must never carry a whole value.
    static std::size_t LongestError() {
        std::size_t n = 0;
        for (const LogLine& l : Log::History())
            if (l.level == LogLevel::Error) n = std::max(n, l.text.size());
        return n;
    }
    std::string assets;
};

// Deep(3) gives "[[[]]]". The brackets balance, so depth is the only thing a parser can object to.
std::string Deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(BadSceneTest, DeeplyNestedValuesAreRefusedWithTheirPlace) {
    const std::string deep = Deep(60000);
    const std::string cases[] = {
        R"({"objects": [{"name": "A", "position": )" + deep + "}]}",
        R"({"objects": [{"template": )" + deep + "}]}",
        R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": )" + deep + "}]}]}",
    };
    for (const std::string& text : cases) {
        // Only the start of the text goes into the trace, or one failed check would print about
        // 120000 brackets.
        SCOPED_TRACE(text.substr(0, 60));
        Log::ClearHistory();
        // False, unlike the wide values in the next test: here the parser gives up on the whole
        // file, so there is no scene to build with one field missing.
        EXPECT_FALSE(LoadSceneText(text, "Deep"));
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Deep: the file is not valid JSON (line 1, column "), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, "nested more than 512 deep"), 1);
        EXPECT_LT(LongestError(), 200u);
    }
    WriteTemplate("Deep", R"({"name": "Deep", "position": )" + deep + "}");
    EXPECT_EQ(Resources::Load<Template>("Templates/Deep"), nullptr);
    // The place is where the limit is passed. The text before the first bracket is 29 characters
    // long and its object is already level 1, so bracket 512 opens level 513 at column 29 + 512 =
    // 541.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Template Templates/Deep: the file is not valid JSON (line 1, column 541: values nested"),
              1);
}

TEST_F(BadSceneTest, BadValuesAreQuotedShortInErrors) {
    std::string wide = "[";
    // Builds ["aaa","bbb",...], starting again at "aaa" after 26 entries. The result is 180001
    // characters long but only one level deep, so it parses and must be shortened when a message
    // quotes it.
    for (int i = 0; i < 30000; ++i) wide += (i ? ",\"" : "\"") + std::string(3, 'a' + i % 26) + "\"";
    wide += "]";
    // With the object, the list and the entry around it, this reaches 403 levels. That is under
    // the limit of 512, so the value gets past the parser and it is the template check that has to
    // quote it.
    const std::string nested = std::string(400, '[') + std::string(400, ']');
    const struct { std::string text; const char* fragment; } cases[] = {
        {R"({"objects": [{"name": "A", "position": )" + wide + "}]}", "position: expected"},
        {R"({"objects": [{"template": )" + nested + "}]}", "template [[[[...]]]] could not be loaded"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": )" + wide + "}]}]}",
         "a reference must be an object path, found [\"aaa\", \"bbb\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": ")" + std::string(100000, 'x') +
             "\"}]}]}",
         "reference \"xxxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fragment);
        Log::ClearHistory();
        // A value of the wrong kind costs only its own field or entry, so the load still counts as
        // done.
        EXPECT_TRUE(LoadSceneText(c.text, "Wide"));
        EXPECT_EQ(Log::Count(LogLevel::Error, c.fragment), 1);
        EXPECT_LT(LongestError(), 300u);
    }
}

TEST_F(BadSceneTest, ATemplateThatHoldsItselfIsRefusedInOneLine) {
    // Two entries that name their own holder: a refusal must stop that one branch and go on to the
    // next entry. Without the check each level would double the number of copies.
    WriteTemplate("Two", R"({"name": "Two", "children": [{"template": "Templates/Two"}, {"template": "Templates/Two"}]})");
    WriteTemplate("Outer", R"({"name": "Outer", "children": [{"template": "Templates/Inner"}]})");
    WriteTemplate("Inner", R"({"name": "Inner", "children": [{"template": "Templates/Outer"}]})");

    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"template": "Templates/Two"}]})", "Loop"));
    // The outer copy is made; both entries inside it that name Two again are refused.
    EXPECT_EQ(engine().allObjects().size(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error, "template Templates/Two contains itself (Templates/Two > Templates/Two)"),
              2);
    EXPECT_EQ(Errors(), 2);

    Log::ClearHistory();
    // This goes through Instantiate instead of a scene, so the check must work there too. Outer
    // and Inner are made once each, and the error comes when Inner asks for Outer again.
    SceneObject* made = Instantiate(Resources::Load<Template>("Templates/Outer"));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->FindChild("Inner"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error,
                         "template Templates/Outer contains itself (Templates/Outer > Templates/Inner > Templates/Outer)"),
              1);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(BadSceneTest, ALoadHasAnObjectBudget) {
    // No cycle, but each level holds the next twice: 2^20 objects if nothing stops it.
    for (int i = 0; i < 20; ++i) {
        // L0 holds L1 twice, L1 holds L2 twice, and so on to L19, which holds the plain leaf L20
        // written after the loop. No name repeats along a branch, so the check for cycles never
        // applies.
        const std::string next = "Templates/L" + std::to_string(i + 1);
        WriteTemplate("L" + std::to_string(i), R"({"name": "L", "children": [{"template": ")" + next +
                                                   R"("}, {"template": ")" + next + R"("}]})");
    }
    WriteTemplate("L20", R"({"name": "Leaf"})");
    // A smaller budget than the real one keeps the test quick; the rule is the same.
    SetSceneObjectBudget(3000);
    // EXPECT and not ASSERT, so that a failure still reaches the next line, which puts the normal
    // budget back for later tests.
    EXPECT_TRUE(LoadSceneText(R"({"objects": [{"template": "Templates/L0"}, {"name": "After"}]})", "Big"));
    SetSceneObjectBudget(kSceneObjectBudget);
    // The budget is met exactly and belongs to the load as a whole. L0 uses all 3000 objects, so
    // the plain entry After, which comes later, gets none.
    EXPECT_EQ(engine().allObjects().size(), 3000u);
    EXPECT_EQ(engine().FindObject("After"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "more than 3000 objects in one load; the remaining entries are skipped"), 1);
    EXPECT_EQ(Errors(), 1);
}

// ComponentWithKeys(2) gives a Holder with "k0": 1 and "k1": 1. Holder has neither field, so n
// keys make n errors, and the component has n + 1 members when type is counted.
std::string ComponentWithKeys(int n) {
    std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Holder")";
    for (int i = 0; i < n; ++i) text += ", \"k" + std::to_string(i) + "\": 1";
    return text + "}]}]}";
}

TEST_F(BadSceneTest, ManyBadMembersGiveAHundredLinesAndASummary) {
    EXPECT_TRUE(LoadSceneText(ComponentWithKeys(5000), "Keys"));
    // One hundred lines and one summary. Keys are reported in file order, so k99 is the hundredth
    // and last to get its own line, and 5000 - 100 = 4900 are left for the summary.
    EXPECT_EQ(Errors(), LoadContext::kMaxErrorLines + 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Keys: object A (Holder).k99: unknown field"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Keys: 4900 more errors not shown (5000 in all)"), 1);
    EXPECT_NE(engine().FindObject("A")->GetComponent<Holder>(), nullptr);

    // Too many members for any component: the file is refused where the limit is passed.
    Log::ClearHistory();
    // 20001 members pass the limit of 10000, so this fails in the parser. It gives one error and
    // no object, where the 5001 members above still gave a working component.
    EXPECT_FALSE(LoadSceneText(ComponentWithKeys(20000), "Huge"));
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "an object with more than 10000 members"), 1);
}

// A scene file named in Latin-1 (or an object given such a name) must not stop a state dump.
TEST_F(BadSceneTest, NamesThatAreNotUtf8AreDumpedWithReplacementCharacters) {
    WriteScene("Caf\xe9", R"({"objects": [{"name": "Table"}]})");
    ASSERT_TRUE(SceneManager::StartFirstScene("Caf\xe9"));
    engine().CreateObject("Cr\xe8me");
    const std::string text = DumpStateText();
    Json doc;
    std::string error;
    // Parsing the dump again shows that the text is valid as a whole, not just that the two names
    // look right.
    ASSERT_TRUE(ParseJson(text, doc, error)) << error;
    // The bytes ef bf bd are U+FFFD in UTF-8. A lone e9 begins a three-byte sequence that never
    // continues, so that one byte becomes one replacement character and the letters around it
    // stay.
    EXPECT_EQ(doc[0]["scene"], "Caf\xef\xbf\xbd");
    EXPECT_EQ(doc[1]["name"], "Cr\xef\xbf\xbdme");
}

}  // namespace
}  // namespace dressup::test
