/*
 * Pins down the contracts of the toolkit's free-standing helpers: list operations, number and date
 * text, visibility, sorting layers and colours over object trees, lookups and pointer presses.
 * Most tests build a few objects in a fresh engine, call one helper and compare the result or the
 * changed components. Where Extensions, StaticParams and Helpers overlap, their forms are checked
 * side by side. Tests of random helpers use fixed seeds, so their counts repeat from run to run,
 * and those about the view or the pointer rely on the 800 x 600 screen set by the fixture.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"
#include "toolkit/Extensions.h"
#include "toolkit/Helpers.h"
#include "toolkit/Markers.h"
#include "toolkit/StaticParams.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class ToolkitTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        Screen::SetSize(800, 600);
    }
    // 100 pixels per unit on 800 x 600, centred on the origin.
    Camera& MakeCamera() {
        SceneObject& o = engine().CreateObject("Main Camera");
        o.transform().SetPosition({0, 0, -10});
        Camera& c = o.AddComponent<Camera>();
        // Half the view's height in units: 600 pixels over 6 units gives 100 pixels per unit, and
        // 800 pixels then span 8 units, x from -4 to 4.
        c.orthographicSize = 3;
        return c;
    }
    SpriteRenderer& Sprite(const std::string& name, int order, Transform* parent = nullptr) {
        SpriteRenderer& r = engine().CreateObject(name, parent).AddComponent<SpriteRenderer>();
        r.sortingOrder = order;
        return r;
    }
};

// Three elements have 3! = 6 orders, so 6000 runs should give about 1000 of each. The standard
// deviation is near 29, which makes the tolerance of 120 roughly four deviations: wide enough for
// chance, narrow enough to catch a biased shuffle.
TEST_F(ToolkitTest, ShuffleGivesEveryOrderEquallyOftenOnAFixedSeed) {
    Random::Seed(1234);
    const std::vector<int> source{0, 1, 2};
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) ++seen[Extensions::Shuffle(source)];
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, runs / 6, 120) << order[0] << order[1] << order[2];
    EXPECT_THAT(source, ElementsAre(0, 1, 2));
}

TEST_F(ToolkitTest, ShuffleOfOneElementIsANewListAndOfASequenceKeepsTheElements) {
    std::vector<std::string> one{"a"};
    std::vector<std::string> copy = Extensions::Shuffle(one);
    // Writing to the result shows that it shares nothing with the source, even when there is
    // nothing to reorder.
    copy[0] = "changed";
    EXPECT_THAT(one, ElementsAre("a"));
    // A plain array goes in and a list comes out, so the helper is not tied to vectors.
    const int raw[] = {4, 5, 6, 7};
    EXPECT_THAT(Extensions::Shuffle(raw), UnorderedElementsAre(4, 5, 6, 7));
}

TEST_F(ToolkitTest, ExceptKeepsOrderAndDropsOnlyListedElements) {
    using V = std::vector<std::string>;
    struct Case { V list, except, expected; };
    // The third case matters most: every occurrence of a listed element is dropped, not just the
    // first, so {a, b, a} without a leaves {b}.
    const Case cases[] = {
        {{"a", "b", "c"}, {"b"}, {"a", "c"}},
        {{"a", "b"}, {"x"}, {"a", "b"}},
        {{"a", "b", "a"}, {"a"}, {"b"}},
        {{}, {"a"}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Extensions::Except(c.list, c.except), c.expected);
    // The form that takes a single value follows the same rule and removes both copies of "a".
    EXPECT_EQ(Extensions::Except(V{"a", "b", "a", "c"}, std::string("a")), (V{"b", "c"}));
}

TEST_F(ToolkitTest, RandomOneOfEmptyIsNoneAndOtherwiseAnElement) {
    EXPECT_EQ(Extensions::RandomOne(std::vector<SceneObject*>{}), nullptr);
    // For a type without a null, "none" is the value-initialised one, so a caller cannot tell an
    // empty list from a drawn 0.
    EXPECT_EQ(Extensions::RandomOne(std::vector<int>{}), 0);
    Random::Seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[Extensions::RandomOne(std::vector<int>{10, 20, 30})];
    EXPECT_EQ(seen.size(), 3u);  // every index, including the last, is reachable
    // Each count is 0 or 1, as map keys are unique. A sum of 3 along with a size of 3 proves that
    // no value outside the list was returned.
    EXPECT_EQ(seen.count(10) + seen.count(20) + seen.count(30), 3u);
}

TEST_F(ToolkitTest, ClearNullsOfAListLogsEachNoneAndTheLazyFormFollowsItsSource) {
    SceneObject& a = engine().CreateObject("a");
    SceneObject& b = engine().CreateObject("b");
    std::vector<SceneObject*> list{&a, nullptr, &b, nullptr};
    EXPECT_THAT(Extensions::ClearNulls(list), ElementsAre(&a, &b));
    EXPECT_EQ(Log::Count(LogLevel::Info, "NULLL"), 2);

    Log::ClearHistory();
    const SceneObject* raw[] = {nullptr, &a, nullptr};
    // Given a raw array the helper returns a view that filters while it is walked. The array must
    // therefore outlive the view, and later changes to it show: slot 2 is null here but yields b
    // below.
    auto view = Extensions::ClearNulls(raw);
    raw[2] = &b;  // walked only now
    std::vector<const SceneObject*> walked(view.begin(), view.end());
    EXPECT_THAT(walked, ElementsAre(&a, &b));
    // Unlike the list form, which logged one line for each null it dropped, the view skips nulls
    // silently.
    EXPECT_EQ(Log::Count(LogLevel::Info, "NULLL"), 0);
}

TEST_F(ToolkitTest, LastIsTheFinalElement) {
    EXPECT_EQ(Extensions::Last(std::vector<int>{3, 1, 4}), 4);
    EXPECT_EQ(Extensions::Last(std::vector<int>{9}), 9);
}

TEST_F(ToolkitTest, GetNumberFromNameReadsTheNumberInBrackets) {
    struct Case { const char* name; int expected; };
    // Zero stands for every unreadable name: no number, letters in the brackets, two bracket
    // groups, or a value too large for an int. A bare "5" is read without brackets, and a minus
    // sign is kept.
    const Case cases[] = {{"Item (7)", 7}, {"Item", 0}, {"5", 5}, {"Item (12)", 12}, {"Item (x)", 0},
                          {"Item (3) (4)", 0}, {"Dress(-2)", -2}, {"Item (99999999999)", 0}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Extensions::GetNumberFromName(c.name), c.expected) << c.name;
        EXPECT_EQ(StaticParams::GetNumberFromName(c.name), c.expected) << c.name;
    }
}

TEST_F(ToolkitTest, IsVisibleOnlyStrictlyInsideTheViewAndInFrontOfTheCamera) {
    MakeCamera();  // shows x -4..4, y -3..3
    SceneObject& o = engine().CreateObject("probe");
    struct Case { Vector3 pos; bool visible; };
    // The borders themselves count as outside: x = -4 and y = 3 lie exactly on the edge of the
    // view. The last two cases sit in the camera's own plane at z = -10 and behind it at z = -11.
    const Case cases[] = {{{0, 0, 0}, true}, {{-4, 0, 0}, false}, {{3.9f, 2.9f, 0}, true},
                          {{0, 3, 0}, false}, {{0, 0, -10}, false}, {{0, 0, -11}, false}};
    for (const Case& c : cases) {
        o.transform().SetPosition(c.pos);
        EXPECT_EQ(Extensions::IsVisible(&o.transform()), c.visible) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
    }
}

TEST_F(ToolkitTest, SetOrderInLayerAddsToEveryRendererInactiveOnesIncluded) {
    SpriteRenderer& root = Sprite("root", 3);
    SpriteRenderer& child = Sprite("child", 10, &root.transform());
    child.sceneObject().SetActive(false);
    // The value is an offset, not a new order: 3 + 5 = 8 for the root and 10 + 5 = 15 for the
    // inactive child, so the parts keep their distance of 7.
    Extensions::SetOrderInLayer(&root.transform(), 5);
    EXPECT_EQ(root.sortingOrder, 8);
    EXPECT_EQ(child.sortingOrder, 15);
    Extensions::SetOrderInLayer(nullptr, 5);  // nothing, no crash
    // The form taking a name starts at the named object, even an inactive one, and works
    // downwards: the child goes from 15 to 0 and its parent stays at 8.
    StaticParams::SetOrderInLayer("child", -15);
    EXPECT_EQ(child.sortingOrder, 0);
    EXPECT_EQ(root.sortingOrder, 8);
}

TEST_F(ToolkitTest, SetLayerFindsInactiveObjectsByNameAndSetsTheirSubtree) {
    SpriteRenderer& root = Sprite("Holder", 0);
    SpriteRenderer& child = Sprite("Part", 0, &root.transform());
    root.sceneObject().SetActive(false);
    StaticParams::SetLayer("Holder", "UI");
    EXPECT_EQ(root.sortingLayerName, "UI");
    EXPECT_EQ(child.sortingLayerName, "UI");
    StaticParams::SetLayer("Nobody", "UI");  // not found: nothing
    // The cast selects the overload that takes a transform, which must accept null without effect.
    StaticParams::SetLayer(static_cast<Transform*>(nullptr), "UI");
}

TEST_F(ToolkitTest, SetColorAlphaKeepsTheColourAndTheColourFormSetsAll) {
    SceneObject& go = engine().CreateObject("go");
    SpriteRenderer& s = go.AddComponent<SpriteRenderer>();
    s.color = {0.2f, 0.4f, 0.6f, 1};
    SceneObject& ui = engine().CreateObject("ui", &go.transform());
    UIImage& img = ui.AddComponent<UIImage>();
    img.color = {1, 0, 0, 1};
    SceneObject& label = engine().CreateObject("label", &go.transform());
    // The label is inactive and the three objects carry different component kinds, so one call has
    // to reach sprites, images and texts throughout the subtree.
    label.SetActive(false);
    UIText& text = label.AddComponent<UIText>();

    StaticParams::SetColor(&go, 0.25f);
    EXPECT_EQ(s.color, (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(img.color, (Color{1, 0, 0, 0.25f}));
    // The text's colour was never set, so the white seen here is its default with only the alpha
    // changed.
    EXPECT_EQ(text.color, (Color{1, 1, 1, 0.25f}));

    StaticParams::SetColor(&go, Color{0, 1, 0, 0.5f});
    for (Color c : {s.color, img.color, text.color}) EXPECT_EQ(c, (Color{0, 1, 0, 0.5f}));
}

TEST_F(ToolkitTest, GenerateRandomMasIsAPermutation) {
    EXPECT_THAT(StaticParams::GenerateRandomMas(0), IsEmpty());
    Random::Seed(3);
    EXPECT_THAT(StaticParams::GenerateRandomMas(5), UnorderedElementsAre(0, 1, 2, 3, 4));
    std::map<std::vector<int>, int> orders;
    // Four elements have 24 orders, and 50 draws should hit about 21 of them, so requiring more
    // than 10 leaves a wide margin.
    for (int i = 0; i < 50; ++i) ++orders[StaticParams::GenerateRandomMas(4)];
    EXPECT_GT(orders.size(), 10u);  // not one fixed order
}

TEST_F(ToolkitTest, DateTextBecomesAFileName) {
    // A slash or colon becomes one underscore and a space becomes two, which keeps the date and
    // the time visibly apart.
    EXPECT_EQ(StaticParams::FileSafeDate("12/24/2026 19:34:12"), "12_24_2026__19_34_12");
    EXPECT_EQ(StaticParams::FileSafeDate("a\\b"), "a_b");
    const std::string now = StaticParams::GetDateFormatted();
    EXPECT_FALSE(now.empty());
    // The current date cannot be predicted, so only the absence of the characters that get
    // replaced is checked.
    EXPECT_EQ(now.find_first_of(":/\\ "), std::string::npos);
}

TEST_F(ToolkitTest, HelpersFindTheFirstByNameAndAllByPart) {
    SceneObject& a = engine().CreateObject("Dress_1");
    SceneObject& b = engine().CreateObject("Dress_2");
    SceneObject& c = engine().CreateObject("Dress_1");
    // Two objects share a name and the later one is inactive, so Find has to return the earlier
    // one while FindAll lists both, in creation order.
    c.SetActive(false);
    b.SetActive(false);
    b.AddComponent<Entity>();
    EXPECT_EQ(Helpers::Find("Dress_1"), &a);
    EXPECT_EQ(Helpers::Find("Dress_3"), nullptr);
    EXPECT_EQ(Helpers::Find<Entity>("Dress_2"), b.GetComponent<Entity>());
    // An object of that name exists but has no Entity, so the typed search gives null.
    EXPECT_EQ(Helpers::Find<Entity>("Dress_1"), nullptr);
    EXPECT_THAT(Helpers::FindAll("Dress"), ElementsAre(&a, &b, &c));
    EXPECT_THAT(Helpers::FindAll("_2"), ElementsAre(&b));
}

TEST_F(ToolkitTest, ComponentLookupsFindTheSiblingOrNone) {
    SceneObject& item = engine().CreateObject("item");
    Buffer& buffer = item.AddComponent<Buffer>();
    Entity& entity = item.AddComponent<Entity>();
    // The start may be a component or a transform: the lookup goes through its scene object to the
    // requested sibling, and gives null if there is none or if the start itself is null.
    EXPECT_EQ((Extensions::DecItem<Buffer>(&entity)), &buffer);
    EXPECT_EQ((Extensions::Chargeable<Entity>(&item.transform())), &entity);
    EXPECT_EQ((Extensions::DecorItem<EntityParams>(&buffer)), nullptr);
    EXPECT_EQ((Extensions::DrawableItem<Buffer>(static_cast<Entity*>(nullptr))), nullptr);
}

TEST_F(ToolkitTest, InputMethodReportsAPressOnlyInItsFrame) {
    MakeCamera();
    SceneObject& box = engine().CreateObject("Button");
    box.transform().SetPosition({1, 1, 0});
    box.AddComponent<BoxCollider2D>();
    // Measured from the screen's centre at 400, 300, the pointer is 100 pixels right and 100 up,
    // which is one unit each way.
    InputBackend::SetPointerPosition({500, 400});  // world (1, 1)
    InputBackend::SetPointerDown(true);
    Run(1);
    EXPECT_TRUE(StaticParams::InputMethod("Button"));
    EXPECT_FALSE(StaticParams::InputMethod("Other"));
    EXPECT_EQ(StaticParams::InputMethod(), &box.transform());
    Run(1);  // still held: no longer the press frame
    EXPECT_FALSE(StaticParams::InputMethod("Button"));
    EXPECT_EQ(StaticParams::InputMethod(), nullptr);
    InputBackend::SetPointerDown(false);
    InputBackend::SetPointerPosition({100, 100});
    // A frame with the pointer released is needed here, otherwise the next press would count as
    // the old one still being held.
    Run(1);
    InputBackend::SetPointerDown(true);
    // Pixel 100, 100 is world (-3, -2), far from the box at (1, 1).
    Run(1);  // a press beside the box
    EXPECT_FALSE(StaticParams::InputMethod("Button"));
}

}  // namespace
