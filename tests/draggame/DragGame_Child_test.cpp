/*
 * Drives a small scene through press, drag, release and return, and checks what happens to an
 * item's sprite orders, sorting layers, copies, size, rotation and hints. The pointer tests build
 * their objects first, call Configure, and then use Press, DragTo and Release, with Run stepping
 * frames in between so that gradual movement can finish; sixty frames stand for one second. Other
 * tests call a method of the item or the target directly and need no Configure. Results are read
 * from the renderers and transforms, and from recorder, which holds the fired events as text in
 * the order they came.
 */
#include <gtest/gtest.h>

#include "draggame/DragTestSupport.h"
#include "layers/LayerElement.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneData.h"
#include "ui/ScrollerPanelController.h"

using namespace dressup;
using namespace dressup::test;

namespace {

using Lines = std::vector<std::string>;

// Fixture for the item tests. Its helpers build items with several sprites and read their orders
// and layers back as plain vectors, so a whole item can be compared in one expectation.
class ItemTest : public DragTest {
protected:
    // An item whose sprites (own and children) have these orders.
    DragGame_Child& MakeLayeredItem(const std::string& name, Vector2 at, std::vector<int> orders) {
        // The first order goes to the item's own sprite and the rest to child objects, so the list
        // must not be empty. For {9, 5, 6} the item gets 9 and its children, numbered 1 and 2, get
        // 5 and 6.
        DragGame_Child& item = MakeItem(name, at, orders.front());
        for (std::size_t i = 1; i < orders.size(); ++i)
            engine().CreateObject(name + "_part" + std::to_string(i), &item.transform())
                .AddComponent<SpriteRenderer>()
                .sortingOrder = orders[i];
        return item;
    }
    std::vector<int> OrdersOf(const DragGame_Child& item) const {
        std::vector<int> out;
        // The item's own sprite comes first and the children follow in creation order. Tests that
        // compare without sorting depend on this, for example when they expect {109, 105, 106}
        // from {9, 5, 6}.
        for (SpriteRenderer* sr : item.GetComponentsInChildren<SpriteRenderer>(true)) out.push_back(sr->sortingOrder);
        return out;
    }
    std::vector<std::string> LayersOf(const DragGame_Child& item) const {
        std::vector<std::string> out;
        for (SpriteRenderer* sr : item.GetComponentsInChildren<SpriteRenderer>(true)) out.push_back(sr->sortingLayerName);
        return out;
    }
    // Drags from `from` to `to`, waits for the item to catch up and releases.
    void DragAndDrop(Vector2 from, Vector2 to) {
        Press(from);
        DragTo(to, 10);
        Run(80);
        Release();
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        // An object marked for destruction can still be in the engine's list, so such objects are
        // skipped and the count covers those that stay.
        for (SceneObject* o : Engine::Get().allObjects())
            if (!o->isDestroying() && o->name == name) ++n;
        return n;
    }
};

// Picking up adds 100 to each order, which keeps the differences between the item's own sprites.
// After a correct drop the orders are either packed above the target's highest visible sprite or
// put back to the values they had before the press.
TEST_F(ItemTest, DragRaisesOrdersAndACorrectDropLiesAboveTheTargetsTopSprite) {
    struct Case {
        const char* name;
        bool useDragParentOrder;
        std::vector<int> expected;
    };
    // In the first case the target's top is 20 and the item's lowest order is 5, so each sprite
    // gets 20 + 1 + (order - 5): 5 becomes 21, 6 becomes 22 and 9 becomes 25. The gaps inside the
    // item survive.
    const Case cases[] = {
        {"above the target", true, {21, 22, 25}},
        {"own orders back", false, {5, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over with a new engine, so the same object names can be used again
        // without meeting those of the case before.
        FreshEngine();
        DragGame_Child& dress = MakeLayeredItem("Dress", {-3, 0}, {9, 5, 6});
        dress.useDragParentOrder = c.useDragParentOrder;
        DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0}, 3);
        engine().CreateObject("Top", &slot.transform()).AddComponent<SpriteRenderer>().sortingOrder = 20;
        engine().CreateObject("Mid", &slot.transform()).AddComponent<SpriteRenderer>().sortingOrder = 7;
        SceneObject& hidden = engine().CreateObject("Hidden", &slot.transform());
        hidden.AddComponent<SpriteRenderer>().sortingOrder = 50;
        // With this sprite active the maximum would be 50 and the dropped item would land at 51
        // and up, so the expected 21 also proves that the drop ignores it.
        hidden.SetActive(false);
        EXPECT_EQ(slot.GetMaxOrderValue(), 20) << "inactive sprites do not count";
        Configure();
        Press({-3, 0});
        EXPECT_EQ(OrdersOf(dress), (std::vector<int>{109, 105, 106}));
        DragTo({3, 0}, 10);
        // The item trails the pointer, so it gets 80 frames to reach the target before the
        // release. The 200 frames after the release let the placement finish before the orders are
        // read.
        Run(80);
        Release();
        Run(200);
        std::vector<int> got = OrdersOf(dress);
        // The expected lists are ascending while the item's own sprite, here the highest, is read
        // first, so the values are sorted before they are compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(LayersOf(dress), (Lines{"Default", "Default", "Default"}));
    }
}

TEST_F(ItemTest, TargetWithOnlyHiddenSpritesLogsAndKeepsTheItemAboveItsOwnOrders) {
    DragGame_Child& dress = MakeLayeredItem("Dress", {-3, 0}, {4, 2});
    // The slot is put together by hand because its single renderer has to sit on an inactive
    // child; the slot object itself carries just a collider.
    SceneObject& slotObj = engine().CreateObject("Slot_Dress");
    slotObj.transform().SetPosition({3, 0});
    slotObj.AddComponent<BoxCollider2D>();
    SceneObject& pic = engine().CreateObject("Picture", &slotObj.transform());
    pic.AddComponent<SpriteRenderer>().sortingOrder = 30;
    pic.SetActive(false);
    DragGame_Parent& slot = slotObj.AddComponent<DragGame_Parent>();
    // Called without a press, so the orders are still 4 and 2 and not raised by 100. With no
    // visible sprite on the target the item's own maximum, 4, serves as the base: 2 becomes 4 + 1
    // + 0 = 5 and 4 becomes 4 + 1 + 2 = 7.
    dress.SetDropCorrect__OrderInLayer(&slot);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Нет ни одного рендерера!"), 1);
    std::vector<int> got = OrdersOf(dress);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{5, 7})) << "drawn above its own highest order, never under the scene";
}

// A wrong drop goes through three stages: raised orders while dragged, the UI layer from the
// release on, and the original orders after the return. The flag isNeedChangeSortingLayerNAME
// decides whether the drag layer is used and whether the old layer comes back at the end.
TEST_F(ItemTest, WrongDropPutsSpritesOnTheUiLayerAndRestoresOrders) {
    struct Case {
        const char* name;
        bool switchLayers;
        const char* layerAfterReturn;
    };
    const Case cases[] = {{"no layer switching: stays on UI", false, "UI"}, {"with switching: recorded layer", true, "Items"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        DragGame_Child& dress = MakeLayeredItem("Dress", {-3, 0}, {5, 6});
        // The layer has to be set before the drag begins, because it is the value that the
        // switching case must find again after the return.
        for (SpriteRenderer* sr : dress.GetComponentsInChildren<SpriteRenderer>(true)) sr->sortingLayerName = "Items";
        dress.isNeedChangeSortingLayerNAME = c.switchLayers;
        dress.dragSortingLayerName = "Drag";
        Configure();
        Press({-3, 0});
        EXPECT_EQ(OrdersOf(dress), (std::vector<int>{105, 106}));
        EXPECT_EQ(LayersOf(dress)[0], c.switchLayers ? "Drag" : "Items");
        DragTo({2, 2}, 10);
        Release();
        // Read straight after the release with no Run between, so the layer change must belong to
        // the release itself and not to the end of the way back.
        EXPECT_EQ(LayersOf(dress), (Lines{"UI", "UI"}));
        // Four seconds of frames, enough for the item to travel home; the orders come back with
        // that return.
        Run(240);
        EXPECT_EQ(OrdersOf(dress), (std::vector<int>{5, 6}));
        EXPECT_EQ(LayersOf(dress), (Lines{c.layerAfterReturn, c.layerAfterReturn}));
    }
}

TEST_F(ItemTest, LayerElementOwnsTheOrderOfItsItems) {
    DragGame_Child& dress = MakeLayeredItem("Dress", {-3, 0}, {5, 6});
    // With this component on the item the return does not undo the raise of 100, so 5 and 6 stay
    // at 105 and 106. The same wrong drop without it ends at the original orders.
    dress.sceneObject().AddComponent<Quorvin::LayerElement>();
    Configure();
    Press({-3, 0});
    DragTo({2, 2}, 5);
    Release();
    Run(240);
    EXPECT_EQ(OrdersOf(dress), (std::vector<int>{105, 106})) << "left to the layer ordering";
}

// With no copy source set, a press on a multiple use item clones the item itself, and the clone
// becomes the hit and is dragged in its place. The original keeps its state, order and position
// throughout.
TEST_F(ItemTest, MultipleUseItemWithoutTemplateDragsACloneThatMakesNoFurtherCopy) {
    SceneObject& panel = engine().CreateObject("Panel");
    panel.transform().SetPosition({-4, 0});
    DragGame_Child& dress = MakeItem("Dress", {-3, 1}, 2, &panel.transform());
    dress.isMultipleUse = true;
    dress.isAllowDragAgain = true;
    DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0});
    // Targets are otherwise matched by name, so the clone needs an explicit list; the later drop
    // shows that the clone carries the list over from the item.
    dress.SetTargetParents({&slot});  // "Dress_Clone" is not contained in the target's name
    Configure();
    Press({-3, 1});
    // The press alone has already made the copy and switched the hit to it, before any pointer
    // movement.
    DragGame_Child* copy = game->hit();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &dress);
    EXPECT_EQ(copy->name(), "Dress_Clone");
    EXPECT_TRUE(copy->isIAmClone);
    EXPECT_EQ(copy->transform().parent(), &panel.transform());
    EXPECT_EQ(copy->defaultPosition->parent(), &panel.transform());
    EXPECT_EQ(copy->defaultPosition->position(), dress.defaultPosition->position()) << "the copy's home is the item's";
    // Home is an object of its own for each item. The copy's home has the same position and parent
    // as the original's but must be a separate object, so that losing one does not take the other
    // away.
    EXPECT_NE(copy->defaultPosition.Get(), dress.defaultPosition.Get());
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sortingOrder, 102);
    EXPECT_EQ(dress.GetComponent<SpriteRenderer>()->sortingOrder, 2) << "the item itself is not raised";
    // The clone is announced before its drag starts, so a listener can already know the copy when
    // the drag event names it.
    EXPECT_EQ(recorder->lines, (Lines{"OnCloneCreated(Dress_Clone,Dress)", "OnDragStartedOnePar(Dress_Clone)"}));
    DragTo({3, 0}, 10);
    Run(80);
    Release();
    Run(200);
    EXPECT_EQ(dress.currentState, State::defaultState);
    EXPECT_EQ(Vector2(dress.transform().position()), (Vector2{-3, 1})) << "the item stays home";
    EXPECT_EQ(recorder->Of("OnDropCorrect"), (Lines{"OnDropCorrect(Dress_Clone,Slot_Dress)"}));

    // Dropping the earlier events lets the check below speak for the second press alone; the first
    // press did record an OnCloneCreated.
    recorder->Clear();
    Press({3, 0});  // the copy, which may be dragged again
    EXPECT_EQ(game->hit(), copy) << "a copy drags itself";
    EXPECT_TRUE(recorder->Of("OnCloneCreated").empty());
    EXPECT_EQ(CountNamed("Dress_Clone"), 1);
    Release();
}

TEST_F(ItemTest, MultipleUseItemWithATemplateCopiesTheTemplate) {
    // The item keeps a pointer to this template, so it is static and outlives the test body.
    static Template hat;
    hat.name = "HatCopy";
    hat.resourcePath = "Tests/HatCopy";
    // The scale of 2, the order of 4 and the size_Drag of 3 all differ from the item's own values,
    // so each check below shows whether the copy took the template's value or the item's.
    hat.root = Json::parse(R"({"name": "HatCopy", "scale": [2, 2, 1], "components": [
        {"type": "SpriteRenderer", "sortingOrder": 4}, {"type": "BoxCollider2D"},
        {"type": "DragGame_Child", "size_Drag": 3}]})");
    SceneObject& panel = engine().CreateObject("Panel");
    DragGame_Child& hatItem = MakeItem("Hat", {-3, 1}, 2, &panel.transform());
    hatItem.isMultipleUse = true;
    hatItem.srcDragObject.templ = &hat;
    // An item that counts as on a panel does not answer a direct press, so the flag is cleared
    // even though the parent is named Panel.
    hatItem.isItemOnPanel = false;
    hatItem.size_Drag = 1.5f;
    Configure();
    Press({-3, 1});
    DragGame_Child* copy = game->hit();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &hatItem);
    EXPECT_EQ(copy->name(), "HatCopy");
    EXPECT_EQ(copy->transform().parent(), nullptr) << "at the top of the scene";
    EXPECT_EQ(Vector2(copy->transform().position()), (Vector2{-3, 1}));
    // The drag size comes from the item, 1.5, and overrides the template's 3, while the scale of 2
    // below stays as the template gives it.
    EXPECT_EQ(copy->size_Drag, 1.5f);
    EXPECT_EQ(copy->transform().localScale().x, 2.0f);
    // A clone of a live item would be raised by 100 here. The template copy stays at 4, because
    // the raise works from recorded orders and its list is still empty at this moment.
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sortingOrder, 4) << "a template copy has no records yet";
    EXPECT_EQ(copy->defaultPosition->parent(), &panel.transform());
    EXPECT_EQ(copy->defaultPosition->position(), hatItem.defaultPosition->position());
    Release();
    // One frame is enough for the copy to record its single sprite, which gives the list a size of
    // 1.
    Run(1);
    EXPECT_EQ(copy->list_orderParams.size(), 1u) << "it records its own defaults before its first frame";
}

// Follows the flag deleteMeAfterDropWrong through a wrong drop: the item first travels back, and
// then both it and its separate home object are destroyed.
TEST_F(ItemTest, ItemFlaggedForDeletionIsDestroyedWithItsHomeAfterReturning) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    dress.deleteMeAfterDropWrong = true;
    // A Ref turns false once its object is destroyed, so these two can be tested after the return,
    // when the plain reference dress must no longer be touched.
    Ref<SceneObject> home = &dress.defaultPosition->sceneObject();
    Ref<DragGame_Child> ref = &dress;
    Configure();
    Press({-3, 0});
    DragTo({0, 2}, 5);
    Release();
    Run(240);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(home);
    const Lines tail{"OnDeleteReturnedChild(Dress)", "OnDropWrongAndMoveBackCompleted(Dress)"};
    ASSERT_GE(recorder->lines.size(), 2u);
    // Compares the last two events, with the deletion announced before the completed return. The
    // size check above keeps the iterator arithmetic inside the vector.
    EXPECT_EQ(Lines(recorder->lines.end() - 2, recorder->lines.end()), tail);
}

TEST_F(ItemTest, ReturningIntoAScrollerCountsAsOnThePanelAgain) {
    SceneObject& scroller = engine().CreateObject("Scroller");
    scroller.AddComponent<ScrollerPanelController>();
    DragGame_Child& dress = MakeItem("Dress", {-3, 0}, 0, &scroller.transform());
    dress.isItemOnPanel = true;
    Configure();
    Press({-3, 0});
    EXPECT_EQ(dress.currentState, State::defaultState) << "panel items are not picked by a direct press";
    game->ManualMouseDown();  // as the item scroller hands over a press
    ASSERT_EQ(dress.currentState, State::drag);
    // Cleared by hand so that the true value at the end can come from nothing but the return to a
    // parent that has a ScrollerPanelController.
    dress.isItemOnPanel = false;  // dragged off the panel
    DragTo({0, 2}, 5);
    Release();
    Run(240);
    EXPECT_TRUE(dress.isItemOnPanel);
}

// The scale has one goal while dragged and another once placed. A size_Drag of 0 means no change,
// so the item stays at 1; after the drop useDragParentSize picks between the target's recorded
// scale and the item's size_End.
TEST_F(ItemTest, SizeFollowsTheStateAndTheTargetsRecordedScale) {
    struct Case {
        const char* name;
        float sizeDrag;
        bool useParentSize;
        float whileDragged, placed;
    };
    const Case cases[] = {
        {"size_Drag 0 keeps the size while dragged; placed takes the target's scale", 0, true, 1.0f, 2.0f},
        {"own drag size; placed takes size_End", 1.5f, false, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {-3, 0});
        dress.size_Drag = c.sizeDrag;
        dress.useDragParentSize = c.useParentSize;
        DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0});
        slot.transform().SetLocalScale({2, 2, 1});
        // The recorded scale is set by hand to match the transform, as the placed size in the
        // first case, 2, is expected to follow it.
        slot.defaultScale = {2, 2, 1};
        Configure();
        Press({-3, 0});
        // Size changes gradually, so five seconds pass before reading it, and the comparison still
        // allows 0.01.
        Run(300);
        EXPECT_NEAR(dress.transform().localScale().x, c.whileDragged, 0.01f);
        DragTo({3, 0}, 5);
        Run(100);
        Release();
        Run(300);
        EXPECT_NEAR(dress.transform().localScale().x, c.placed, 0.01f);
        EXPECT_EQ(dress.transform().localScale().y, dress.transform().localScale().x) << "uniform";
    }
}

TEST_F(ItemTest, RotationTurnsToTheDragAngleAndToTheTargetsRotation) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    // Turning is opt-in through this flag. The goal is 30 degrees while dragged and then the
    // target's own 90 degrees once placed.
    dress.isNeedChangeRotate = true;
    dress.angleWhileDrag = 30;
    DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0});
    slot.transform().SetLocalEulerAngles({0, 0, 90});
    Configure();
    Press({-3, 0});
    Run(300);
    EXPECT_NEAR(dress.transform().localEulerAngles().z, 30, 0.5f);
    DragTo({3, 0}, 5);
    Run(100);
    Release();
    Run(300);
    EXPECT_NEAR(dress.transform().localEulerAngles().z, 90, 0.5f);
}

// The pulse moves the scale between 1 and 1.1 at 0.5 per second, so one way takes 0.2 s or 12
// frames and a full swing 24. The two seconds sampled here hold about five swings.
TEST_F(ItemTest, PulseHintSwingsByATenthAndPausesWhileDragged) {
    struct Case {
        const char* name;
        Quorvin::ClickChildType type;
        bool swingsWhileDragged;
    };
    const Case cases[] = {
        {"drag and double click pauses", Quorvin::ClickChildType::dragAndDoubleClick, false},
        {"two point click keeps swinging", Quorvin::ClickChildType::twoPointClick, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        DragGame_Child& item = MakeItem("Item", {-3, 0});
        item.curDragChildType = c.type;
        Configure();
        item.StartStopIEHelper(true);
        // Both extremes start outside the possible range so that the first sample replaces them,
        // and last starts at the base scale so that the first step is measured correctly.
        float lo = 10, hi = 0, maxStep = 0, last = 1;
        for (int i = 0; i < 60 * 2; ++i) {
            Run(1);
            const float s = item.transform().localScale().x;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
            maxStep = std::max(maxStep, std::fabs(s - last));
            last = s;
        }
        EXPECT_NEAR(lo, 1.0f, 0.01f);
        EXPECT_NEAR(hi, 1.1f, 0.01f);
        EXPECT_NEAR(maxStep, 0.5f / 60.0f, 1e-4f) << "half the base scale per second";
        // The state is set directly, without a press, which leaves the click type as the one
        // difference between the two cases.
        item.SetState(State::drag);
        Run(30);  // the size settles toward the drag size, or the pulse goes on
        std::vector<float> seen;
        for (int i = 0; i < 30; ++i) {
            Run(1);
            seen.push_back(item.transform().localScale().x);
        }
        const auto [mn, mx] = std::minmax_element(seen.begin(), seen.end());
        // The 30 samples span more than one full swing of 24 frames, so a running pulse shows a
        // spread near 0.1 and a paused one near 0. Half the swing, 0.05, separates them.
        EXPECT_EQ(*mx - *mn > 0.05f, c.swingsWhileDragged);
    }
}

TEST_F(ItemTest, HintAnimatorIsTheLastAnimatorNamedHelper) {
    DragGame_Child& item = MakeItem("Item", {0, 0});
    SceneObject& helper = engine().CreateObject("GlowHelper", &item.transform());
    helper.AddComponent<Animator>();
    // Hiding comes first on purpose: the second call then has to reach an object that is already
    // inactive.
    item.EnableDisableHelper(false);
    EXPECT_FALSE(helper.activeSelf());
    item.EnableDisableHelper(true);
    EXPECT_TRUE(helper.activeSelf()) << "a hidden hint animator is still known from the earlier search";
}

// DropCorrect is called directly, so just the target's bookkeeping is at work. Each arrival
// reports the target, the previous item and the new one, even when the same item arrives twice.
TEST_F(ItemTest, TargetAnnouncesEveryArrivalWithTheOldItem) {
    DragGame_Parent& slot = MakeTarget("Slot", {0, 0});
    DragGame_Child& a = MakeItem("A", {-2, 0});
    DragGame_Child& b = MakeItem("B", {2, 0});
    slot.DropCorrect(&a);
    slot.DropCorrect(&b);
    slot.DropCorrect(&b);
    EXPECT_EQ(recorder->lines, (Lines{"OnHoldedChildChanged(Slot,none,A)", "OnHoldedChildChanged(Slot,A,B)",
                                      "OnHoldedChildChanged(Slot,B,B)"}));
    EXPECT_TRUE(slot.isParentTaken);
    // The flag isParentTaken is still true from the earlier drops. A drop on a target that allows
    // multiple use turns it back to false, which leaves the target free for the next item.
    slot.isAllowMultipleUse = true;
    slot.DropCorrect(&a);
    EXPECT_FALSE(slot.isParentTaken);
}

TEST_F(ItemTest, RandomRestingPointLiesInTheTargetsOwnSquare) {
    DragGame_Parent& boxed = MakeTarget("Boxed", {5, 5});
    boxed.transform().SetLocalScale({2, 2, 1});
    boxed.transform().SetLocalEulerAngles({0, 0, 45});
    SceneObject& bare = engine().CreateObject("Bare");
    bare.transform().SetPosition({5, 5});
    DragGame_Parent& plain = bare.AddComponent<DragGame_Parent>();
    for (int i = 0; i < 200; ++i) {
        // Undoing the target's scale and rotation gives a point in its own axes, where the box
        // reaches 0.5 each way. A world comparison would fail here, since the box is turned by 45
        // degrees and doubled in size. The 1e-4 absorbs rounding.
        const Vector3 local = boxed.transform().InverseTransformPoint(Vector3(boxed.GetRandomPosInsideCollider()));
        EXPECT_LE(std::fabs(local.x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(local.y), 0.5f + 1e-4f);
        // Without a collider the point lies within 1 of the origin on both axes; it is not shifted
        // by the object's position at (5, 5).
        const Vector2 p = plain.GetRandomPosInsideCollider();
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
    }
}

}  // namespace

namespace {

// Scene data names a copy source by object path (a live object of the file) or by resource path
// (a template); a name that is neither is reported and the rest loads.
TEST_F(ItemTest, CopySourceInSceneDataIsALiveObjectOrATemplate) {
    // Source gives ByObject a live object to name, the next two name templates in the short and
    // the explicit form, and Broken matches neither. Loading must still succeed with Broken
    // present.
    const std::string scene = R"({"objects": [
        {"name": "Source", "components": [{"type": "DragGame_Child"}]},
        {"name": "ByObject", "components": [{"type": "DragGame_Child", "isMultipleUse": true, "srcDragObject": "Source"}]},
        {"name": "ByTemplate", "components": [{"type": "DragGame_Child", "isMultipleUse": true,
                                              "srcDragObject": "Clothes/Character1/BodyDress_1"}]},
        {"name": "Explicit", "components": [{"type": "DragGame_Child",
                                            "srcDragObject": {"template": "Clothes/Character1/BodyDress_2"}}]},
        {"name": "Broken", "components": [{"type": "DragGame_Child", "srcDragObject": "No/Such/Thing"}]}]})";
    ASSERT_TRUE(LoadSceneText(scene, "CopySources"));
    // Returns the copy source by value. The lookups are not checked for null, so the name must
    // belong to an object of this scene that has the component.
    auto source = [](const char* name) { return Engine::Get().FindObject(name)->GetComponent<DragGame_Child>()->srcDragObject; };
    EXPECT_EQ(source("ByObject").object.Get(), Engine::Get().FindObject("Source"));
    ASSERT_NE(source("ByTemplate").templ, nullptr);
    EXPECT_EQ(source("ByTemplate").templ->resourcePath, "Clothes/Character1/BodyDress_1");
    ASSERT_NE(source("Explicit").templ, nullptr);
    EXPECT_FALSE(source("Broken"));
    EXPECT_TRUE(Log::Contains("No/Such/Thing"));
    // The dump names the source the way the scene gave it.
    const Json state = DumpState();
    // Stays empty if the object is not in the dump, which makes the comparison at the end fail
    // instead of passing unnoticed.
    std::string dumped;
    for (const Json& o : state)
        if (o["name"] == "ByTemplate") dumped = o["components"][0]["srcDragObject"].dump();
    // The scene gave this path as a plain string, and the dump writes it in the object form with a
    // template key.
    EXPECT_EQ(dumped, R"({"template":"Clothes/Character1/BodyDress_1"})");
}

}  // namespace
