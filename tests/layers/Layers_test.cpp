/*
 * Tests how height on screen becomes drawing order. An element joins the controller on its first
 * frame and records the orders of its renderers as defaults; a refresh then sorts the elements
 * from high to low and adds a step of 100 per place to those defaults. Passes, the lower and upper
 * bands, ignored elements and nested elements bend that rule, and the tests cover them one by one.
 * Most tests run a frame first so that the elements have joined, and then refresh by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layers/LayerController.h"
#include "layers/LayerElement.h"
#include "layers/LayerSetter.h"
#include "platform/Platform.h"
#include "platform/render/Renderers.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using Quorvin::LayerController;
using Quorvin::LayerElement;
using ::testing::ElementsAre;

namespace {

class LayersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        // The controller is created before the elements, so it is there when they join on their
        // first frame.
        controller = &engine().CreateObject("LayerController").AddComponent<LayerController>();
    }
    // An element at height y whose own renderer has order `order`.
    LayerElement& Element(const std::string& name, float y, int order = 0, Transform* parent = nullptr) {
        SceneObject& o = engine().CreateObject(name, parent);
        o.transform().SetPosition({0, y, 0});
        o.AddComponent<SpriteRenderer>().sortingOrder = order;
        return o.AddComponent<LayerElement>();
    }
    // A bare renderer with no LayerElement of its own, so it has no place in the sort and moves
    // with the block it was recorded in.
    static SpriteRenderer& Sprite(const std::string& name, int order, Transform& parent) {
        SpriteRenderer& r = Engine::Get().CreateObject(name, &parent).AddComponent<SpriteRenderer>();
        r.sortingOrder = order;
        return r;
    }
    static int Order(const LayerElement& e) { return e.GetComponent<SpriteRenderer>()->sortingOrder; }
    // Gives the list in its present order, which after a refresh is the sorted one.
    std::vector<std::string> ListNames() const {
        std::vector<std::string> out;
        for (const auto& e : controller->list_LayerElements) out.push_back(e->sceneObject().name);
        return out;
    }
    LayerController* controller = nullptr;
};

TEST_F(LayersTest, LowerOnScreenIsDrawnOnTopAndChildrenFollowTheirBlock) {
    LayerElement& high = Element("High", 2, 5);
    LayerElement& low = Element("Low", -1, 5);
    Sprite("HighPart", 7, high.transform());  // a plain renderer of the block
    Run(1);
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(high), 5);
    EXPECT_EQ(high.transform().GetChild(0)->sceneObject().GetComponent<SpriteRenderer>()->sortingOrder, 7);
    // Low is second from the top, so it gets its default 5 plus one step of 100. High is first and
    // keeps 5, and its part keeps 7.
    EXPECT_EQ(Order(low), 105);
    EXPECT_THAT(ListNames(), ElementsAre("High", "Low"));

    low.transform().SetPosition({0, 3, 0});
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(low), 5);
    EXPECT_EQ(Order(high), 105);
}

// A and B tie, so they must stay in the order they joined; if ties could swap, overlapping items
// would change places between refreshes.
TEST_F(LayersTest, EqualHeightsKeepTheirListOrder) {
    LayerElement& a = Element("A", 0);
    LayerElement& b = Element("B", 0);
    LayerElement& c = Element("C", 1);
    Run(1);
    controller->ManualLayerRefresh();
    EXPECT_THAT(ListNames(), ElementsAre("C", "A", "B"));
    EXPECT_EQ(Order(c), 0);
    EXPECT_EQ(Order(a), 100);
    EXPECT_EQ(Order(b), 200);
}

// By height alone Pass1, at 10, would come first and get 0. Its later pass puts it behind both
// others, in the third place, 200.
TEST_F(LayersTest, ALaterPassIsAboveEveryBlockOfAnEarlierOne) {
    LayerElement& pass1 = Element("Pass1", 10);
    LayerElement& a = Element("A", 0);
    LayerElement& b = Element("B", -5);
    pass1.SetSortLayer(1);
    Run(1);
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(a), 0);
    EXPECT_EQ(Order(b), 100);
    EXPECT_EQ(Order(pass1), 200);
}

TEST_F(LayersTest, IgnoredBothBandsAndNegativePassesKeepTheirOrders) {
    LayerElement& ignored = Element("Ignored", 1, 4);
    LayerElement& both = Element("Both", 2, 6);
    LayerElement& negative = Element("Negative", 3, 8);
    Run(1);
    ignored.ignore = true;
    // Both bands at once cancel out, and the element is treated like an ignored one: the refresh
    // brings it from the temporary 500 back to its default 6.
    both.lower = both.upper = true;
    negative.sortLayer = -1;
    ignored.SetTemp__OrderInLayer(500);
    both.SetTemp__OrderInLayer(500);
    negative.GetComponent<SpriteRenderer>()->sortingOrder = 42;
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(ignored), 4);
    EXPECT_EQ(Order(both), 6);
    EXPECT_EQ(Order(negative), 42);  // takes no turn: whatever it had
}

TEST_F(LayersTest, LowerBandIsOneApartBelowAllAndUpperBandStepsAboveAll) {
    std::vector<LayerElement*> all;
    // Out of order and with gaps: only the rank counts, so 1, 3 and 5 become -100, -99 and -98
    // without holes.
    const int positions[] = {5, 1, 3};
    for (int i = 0; i < 3; ++i) {
        all.push_back(&Element("Lower" + std::to_string(i), float(i)));
        all.back()->lower = true;
        all.back()->lowerUpperPosition = positions[i];
    }
    LayerElement& up1 = Element("Up1", 0);
    LayerElement& up0 = Element("Up0", 9);
    up1.upper = up0.upper = true;
    up1.lowerUpperPosition = 2;
    up0.lowerUpperPosition = 1;
    for (int i = 0; i < 5; ++i) Element("Plain" + std::to_string(i), float(-i));
    Run(1);
    ASSERT_EQ(controller->list_LayerElements.size(), 10u);
    controller->ManualLayerRefresh();
    EXPECT_EQ(Order(*all[1]), -100);  // position 1
    EXPECT_EQ(Order(*all[2]), -99);   // position 3
    EXPECT_EQ(Order(*all[0]), -98);   // position 5
    // Ten elements are listed, and the upper band starts at 1100, beyond the ten steps of 100 that
    // the sorted places can use. Here the step is 100 again, not 1.
    EXPECT_EQ(Order(up0), 1100);
    EXPECT_EQ(Order(up1), 1200);
}

TEST_F(LayersTest, AChildIsPlacedByItsParentUnlessItsOwnTurnComesLater) {
    LayerElement& parent = Element("Parent", 0, 1);
    LayerElement& above = Element("ChildAbove", 5, 2, &parent.transform());
    LayerElement& below = Element("ChildBelow", -5, 3, &parent.transform());
    LayerElement& other = Element("Other", -10, 0);
    Run(1);
    controller->ManualLayerRefresh();
    // Sorted: ChildAbove, Parent, ChildBelow, Other. ChildAbove's own turn (defaults) comes
    // before its parent's; ChildBelow's comes after and returns it to its defaults.
    EXPECT_EQ(Order(parent), 1);
    // Its default 2 plus the 100 of its parent's turn, which is second in the sort. Other comes
    // fourth and gets 300.
    EXPECT_EQ(Order(above), 102);
    EXPECT_EQ(Order(below), 3);
    EXPECT_EQ(Order(other), 300);
    EXPECT_TRUE(above.iAmChild);
    EXPECT_FALSE(parent.iAmChild);
    ASSERT_EQ(parent.list_MyChilds.size(), 2u);
    EXPECT_EQ(above.list_MyParents.size(), 1u);
    EXPECT_EQ(above.list_MyParents[0].Get(), &parent);

    below.sceneObject().SetActive(false);  // inactive elements are no children
    controller->ManualLayerRefresh();
    EXPECT_EQ(parent.list_MyChilds.size(), 1u);
    EXPECT_FALSE(below.iAmChild);
}

// The remaining element moves up to the first place, 0, so a destroyed one leaves no gap in the
// numbering.
TEST_F(LayersTest, DestroyedElementsLeaveAtTheNextRefresh) {
    LayerElement& a = Element("A", 1);
    LayerElement& b = Element("B", 0);
    Run(1);
    Destroy(&a.sceneObject());
    Run(1);
    controller->ManualLayerRefresh();
    EXPECT_THAT(ListNames(), ElementsAre("B"));
    EXPECT_EQ(Order(b), 0);
}

TEST_F(LayersTest, JoiningRefreshesOnlyWhenSomethingJoins) {
    LayerElement& a = Element("A", 1);
    LayerElement& b = Element("B", 0);
    Run(1);  // recorded and joined
    EXPECT_EQ(Order(b), 100);
    // Now b belongs on top of the sort, but its order still says 100. A refresh would turn that
    // into 0, so the number shows whether one took place.
    b.transform().SetPosition({0, 5, 0});
    controller->AddNewJustInstWorker(&b);  // already listed: no refresh
    EXPECT_EQ(Order(b), 100);

    SceneObject& bare = engine().CreateObject("Bare");
    // An object without a LayerElement only gets a line in the log: nothing joins and nothing is
    // sorted.
    controller->AddNewJustInstWorker(&bare);
    EXPECT_EQ(Log::Count(LogLevel::Info, "НЕТ ВОРКЕРА"), 1);
    EXPECT_EQ(Order(b), 100);
    EXPECT_EQ(controller->list_LayerElements.size(), 2u);

    // Refreshing again does not list b twice; the size stays 2.
    controller->AddNewJustInstWorker(&b.sceneObject());  // the object form refreshes anyway
    EXPECT_EQ(Order(b), 0);
    EXPECT_EQ(Order(a), 100);
    EXPECT_EQ(controller->list_LayerElements.size(), 2u);
}

TEST_F(LayersTest, PeriodicRefreshFollowsMovesWithinItsPause) {
    LayerElement& a = Element("A", 1);
    LayerElement& b = Element("B", 0);
    Run(2);
    EXPECT_EQ(Order(a), 0);
    EXPECT_EQ(Order(b), 100);
    a.transform().SetPosition({0, -1, 0});
    Run(20);  // a third of a second: the pause has not ended
    EXPECT_EQ(Order(a), 0);
    // 35 frames in all are a little over half a second, by which time the pause has ended and the
    // move shows.
    Run(15);
    EXPECT_EQ(Order(a), 100);
    EXPECT_EQ(Order(b), 0);
}

TEST_F(LayersTest, DenseRenumberingKeepsRelativeOrderInsideTheBlock) {
    struct Case { std::vector<int> orders, expected; };
    // Equal orders share a rank and gaps close: 3, 3, 7, 10 become 0, 0, 1, 2, and in 5, 5, 2 the
    // 2 is lowest, which gives 1, 1, 0.
    const Case cases[] = {{{3, 3, 7, 10}, {0, 0, 1, 2}}, {{5, 5, 2}, {1, 1, 0}}, {{-4, 9}, {0, 1}}};
    for (const Case& c : cases) {
        SceneObject& o = engine().CreateObject("Block");
        std::vector<SpriteRenderer*> renderers;
        for (int order : c.orders) renderers.push_back(&Sprite("Part", order, o.transform()));
        LayerElement& e = o.AddComponent<LayerElement>();
        // Set before the first frame, because the renumbering is part of recording the defaults
        // there.
        e.isNeedZeroResort = true;
        Run(1);
        for (std::size_t i = 0; i < renderers.size(); ++i)
            EXPECT_EQ(e.GetDefaultOrderOf(&renderers[i]->transform()), c.expected[i]) << c.orders[i];
        Destroy(&o);
        Run(1);
    }
}

TEST_F(LayersTest, LateRenderersAreRecordedOnlyOnRequest) {
    LayerElement& a = Element("A", 0, 2);
    Run(1);
    SpriteRenderer& late = Sprite("Late", 9, a.transform());
    controller->ManualLayerRefresh();
    EXPECT_EQ(late.sortingOrder, 9);
    EXPECT_EQ(a.list_defaultOrderParams.size(), 1u);
    // Changed between the refresh and the request: recording 4 and not 9 shows that the default is
    // read at the moment of the request.
    late.sortingOrder = 4;
    controller->RefreshAllLists_AddNewItems();
    ASSERT_EQ(a.list_defaultOrderParams.size(), 2u);
    EXPECT_EQ(a.GetDefaultOrderOf("Late"), 4);
    EXPECT_EQ(a.GetDefaultOrderOf("A"), 2);
    EXPECT_EQ(a.list_defaultOrderParams[1].defaultSortingLayerName, "Default");
}

// Zero is also a valid order, so the log line is the only sign that a lookup failed. One lookup by
// name and one by transform make two lines.
TEST_F(LayersTest, UnknownNamesGiveZeroAndALine) {
    LayerElement& a = Element("A", 0, 2);
    Run(1);
    EXPECT_EQ(a.GetDefaultOrderOf("Nobody"), 0);
    SceneObject& stranger = engine().CreateObject("Stranger");
    EXPECT_EQ(a.GetDefaultOrderOf(&stranger.transform()), 0);
    EXPECT_EQ(Log::Count(LogLevel::Info, "LayerElement-->> Элемент по имени не найден"), 2);
}

// The renderer's own 3 is replaced as the object wakes, with no controller refresh involved. The
// renderer is added first so that the setter finds it.
TEST_F(LayersTest, LayerSetterFixesItsRendererOnCreation) {
    SceneObject& o = engine().CreateObjectForLoading("Fixed", nullptr);
    o.AddComponent<SpriteRenderer>().sortingOrder = 3;
    o.AddComponent<LayerSetter>();
    engine().ActivateLoaded(o);
    EXPECT_EQ(o.GetComponent<SpriteRenderer>()->sortingOrder, 151);
}

}  // namespace
