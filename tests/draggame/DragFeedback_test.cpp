/*
 * Checks what the player sees during a drag: which material an item is drawn with, whether it
 * shows as a sprite or an image, which targets light up, and whether the item stays under the
 * pointer while the camera moves. The drag tests create their items first, then call Configure,
 * press, and step the engine with Run, checking state between steps. The target hints are tested
 * without a drag, by calling the helper directly and letting enough frames pass for its fades to
 * finish.
 */
#include <gtest/gtest.h>

#include "draggame/DragGameParentHelper.h"
#include "draggame/DragGameUIEvents.h"
#include "draggame/DragGame_SpriteMask.h"
#include "draggame/DragTestSupport.h"
#include "platform/ui/UI.h"

using namespace dressup;
using namespace dressup::test;

namespace {

using Quorvin::DragGame_SpriteMask;
using Quorvin::DragGameParentHelper;
using Quorvin::DragGameUIEvents;

// Names a material by its resource path, so a failed check prints something readable. A renderer
// without a material gives "none" instead of a lookup on null.
std::string MaterialOf(const Renderer& r) { return r.material ? Resources::PathOf(r.material) : "none"; }

TEST_F(DragTest, SpriteMaskClipsPanelItemsAndFreesTheDraggedOne) {
    SceneObject& panel = engine().CreateObject("Panel");
    engine().CreateObject("SpriteMaskBase", &panel.transform()).AddComponent<SpriteRenderer>();
    DragGame_Child& a = MakeItem("A", {-3, 0}, 0, &panel.transform());
    DragGame_Child& b = MakeItem("B", {-3, 2}, 0, &panel.transform());
    DragGame_Child& free = MakeItem("Free", {-3, -2}, 0, &panel.transform());
    // The price hangs below item A as a separate renderer. It has to change material together with
    // the item, or it would still be clipped after A has left the panel.
    TextMesh& price = engine().CreateObject("Price", &a.transform()).AddComponent<TextMesh>();
    a.isItemOnPanel = b.isItemOnPanel = true;
    // No frame runs before the checks below, so the mask finds its base and sets the materials
    // while it is being added. That is why the base, the items and the price are all created
    // first.
    DragGame_SpriteMask& mask = panel.AddComponent<DragGame_SpriteMask>();
    ASSERT_TRUE(mask.spriteMaskBase);
    EXPECT_EQ(MaterialOf(*mask.spriteMaskBase), "SpriteMask/MaskSprite_BASE");
    const std::string clipped = "SpriteMask/MaskSprite_CHILD", unclipped = "SpriteMask/DefaultShaaderMat";
    for (DragGame_Child* item : {&a, &b, &free}) EXPECT_EQ(MaterialOf(*item->GetComponent<SpriteRenderer>()), clipped);
    EXPECT_EQ(MaterialOf(price), clipped);

    Configure();
    PointAt({-3, 0});
    InputBackend::SetPointerDown(true);
    Run(1);
    game->ManualMouseDown();  // handed over by the item scroller
    ASSERT_EQ(a.currentState, State::drag);
    EXPECT_EQ(MaterialOf(*a.GetComponent<SpriteRenderer>()), unclipped);
    EXPECT_EQ(MaterialOf(price), unclipped);
    EXPECT_EQ(MaterialOf(*b.GetComponent<SpriteRenderer>()), clipped) << "other items keep theirs";
    // There is no target in this scene, so the released item travels back to where it came from.
    // The 240 frames give it time to arrive, and its clipped material is back by then.
    DragTo({2, 2}, 5);
    Release();
    Run(240);
    EXPECT_EQ(MaterialOf(*a.GetComponent<SpriteRenderer>()), clipped);
    EXPECT_EQ(MaterialOf(price), clipped);

    // An item not on the panel never changes.
    Press({-3, -2});
    ASSERT_EQ(free.currentState, State::drag);
    EXPECT_EQ(MaterialOf(*free.GetComponent<SpriteRenderer>()), clipped);
    Release();
}

TEST_F(DragTest, UiEventsShowSpritesWhileDraggedAndImagesAtRest) {
    engine().CreateObject("Events").AddComponent<DragGameUIEvents>();
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    SpriteRenderer& sprite = *dress.GetComponent<SpriteRenderer>();
    SceneObject& icon = engine().CreateObject("Icon", &dress.transform());
    UIImage& image = icon.AddComponent<UIImage>();
    SceneObject& hiddenIcon = engine().CreateObject("HiddenIcon", &dress.transform());
    UIImage& hiddenImage = hiddenIcon.AddComponent<UIImage>();
    // The object is switched off but its image component is still enabled, so the later check
    // shows that the search for images includes inactive children.
    hiddenIcon.SetActive(false);
    // Sets up the resting state by hand, with the sprite off and the images on. The press must
    // swap the two and the return must swap them back.
    sprite.SetEnabled(false);
    Configure();
    Press({-3, 0});
    ASSERT_EQ(dress.currentState, State::drag);
    EXPECT_TRUE(sprite.enabled());
    EXPECT_FALSE(image.enabled());
    EXPECT_FALSE(hiddenImage.enabled()) << "inactive images too";
    EXPECT_TRUE(Log::Contains("Message Dress"));
    DragTo({2, 2}, 5);
    Release();
    Run(240);
    EXPECT_TRUE(Log::Contains("ReturnImage"));
    EXPECT_FALSE(sprite.enabled());
    EXPECT_TRUE(image.enabled());
}

class ParentHelperTest : public DragTest {
protected:
    // Marks the slot as taken before a helper exists, so the helper sees the final state from its
    // first frame.
    DragGame_Parent& Slot(const std::string& name, Vector2 at, bool taken = false) {
        DragGame_Parent& t = MakeTarget(name, at);
        t.isParentTaken = taken;
        return t;
    }
    static float Alpha(const DragGame_Parent& t) { return t.GetComponent<SpriteRenderer>()->color.a; }
};

TEST_F(ParentHelperTest, TargetsStartDimmedAndOnlyFreeMatchingOnesLightUp) {
    DragGame_Parent& free = Slot("Slot_Hat", {0, 0});
    DragGame_Parent& taken = Slot("Slot_Dress", {2, 0}, true);
    DragGame_Parent& other = Slot("Shelf", {4, 0});
    DragGameParentHelper& helper = engine().CreateObject("Helper").AddComponent<DragGameParentHelper>();
    Run(1);
    for (DragGame_Parent* t : {&free, &taken, &other}) EXPECT_EQ(Alpha(*t), 0.0f) << t->name();
    // Targets are picked by part of their name: "Slot" fits Slot_Hat and Slot_Dress but not Shelf.
    // Slot_Dress is taken and is skipped, which leaves one target to light up.
    helper.SetHelperOneElement("Slot");
    Run(30);
    EXPECT_EQ(Alpha(free), 0.4f) << "bounded steps land on the alpha exactly";
    EXPECT_EQ(Alpha(taken), 0.0f);
    EXPECT_EQ(Alpha(other), 0.0f);

    // The scale hint swings between the recorded scale and 0.15 more, z written as 0.
    float hi = 0, lo = 10;
    for (int i = 0; i < 60 * 2; ++i) {
        Run(1);
        hi = std::max(hi, free.transform().localScale().x);
        lo = std::min(lo, free.transform().localScale().x);
    }
    EXPECT_NEAR(hi, 1.15f, 0.01f);
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    EXPECT_EQ(free.transform().localScale().z, 0.0f);
    EXPECT_EQ(other.transform().localScale().x, 1.0f);

    // Stopping without dimming keeps the alpha and lets the scale ease back.
    helper.StopHelperOneElement(&free, false);
    // The scale eases back gradually and is compared with a tolerance after a long wait, while the
    // alpha must still be exactly 0.4 because dimming was not asked for.
    Run(60 * 15);
    EXPECT_EQ(Alpha(free), 0.4f);
    EXPECT_NEAR(free.transform().localScale().x, 1.0f, 0.01f);
    helper.StopHelperOneElement(&free, true);
    Run(30);
    EXPECT_EQ(Alpha(free), 0.0f);
}

TEST_F(ParentHelperTest, ObjectWideOperationsReachOnlyTargetsBelowTheObject) {
    SceneObject& character = engine().CreateObject("Character");
    DragGame_Parent& inside = Slot("Slot_Hat", {0, 0});
    // The targets are moved below Character before the helper is created. Slot_Foot has a similar
    // name but stays outside, so it stays dark until SetHelperForAll is called.
    inside.transform().SetParent(&character.transform());
    DragGame_Parent& insideTaken = Slot("Slot_Dress", {1, 0}, true);
    insideTaken.transform().SetParent(&character.transform());
    DragGame_Parent& outside = Slot("Slot_Foot", {4, 0});
    DragGameParentHelper& helper = engine().CreateObject("Helper").AddComponent<DragGameParentHelper>();
    Run(1);
    helper.SetHelperForAllInObject("Character");
    Run(30);
    EXPECT_EQ(Alpha(inside), 0.4f);
    EXPECT_EQ(Alpha(insideTaken), 0.0f);
    EXPECT_EQ(Alpha(outside), 0.0f);
    helper.StopHelperForAllInObject("Character", true);
    Run(30);
    EXPECT_EQ(Alpha(inside), 0.0f);
    helper.SetHelperForAll();
    Run(30);
    EXPECT_EQ(Alpha(outside), 0.4f);
    EXPECT_EQ(Alpha(insideTaken), 0.0f);
}

// The camera moves after the frame's updates, as the camera controller moves it, or before them.
class CameraMover : public Component {
public:
    // Selects the phase in which the camera moves. Both hooks test it, so Move runs once per frame
    // in either setting, before or after the drag step has placed the item.
    bool afterUpdates = true;
    // Each step is 0.05 units long, so 120 frames carry the camera 6 units. The zoom multiplies up
    // over the same frames to about 1.6 times the starting size.
    Vector3 step{0.04f, -0.03f, 0};
    float zoom = 1.004f;
    void OnFrame() override {
        if (!afterUpdates) Move();
    }
    void OnAfterFrame() override {
        if (afterUpdates) Move();
    }

private:
    // Looks up the camera on its own object, so this component must be added to the object that
    // holds the Camera.
    void Move() {
        Camera* cam = GetComponent<Camera>();
        cam->transform().SetPosition(cam->transform().position() + step);
        cam->orthographicSize *= zoom;
    }
};

TEST_F(DragTest, DraggedItemStaysUnderThePointerWhileTheCameraMovesAndZooms) {
    for (bool afterUpdates : {true, false}) {
        SCOPED_TRACE(afterUpdates ? "camera moves after the updates" : "camera moves before the drag step");
        // Each pass needs a new scene, because the first one leaves a moved camera, a filled
        // target and a dropped item behind.
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {-1, 0});
        Configure();
        // Taken in screen pixels before the camera starts to move. The pointer then rests there,
        // so any distance from it is an error in how the item follows.
        const Vector2 pointer = ScreenOf({-1, 0});
        Press({-1, 0});
        ASSERT_EQ(dress.currentState, State::drag);
        CameraMover& mover = camera->sceneObject().AddComponent<CameraMover>();
        mover.afterUpdates = afterUpdates;
        float worst = 0;
        for (int i = 0; i < 120; ++i) {
            Run(1);
            // Measured after the frame is complete, so a camera move made late in the frame counts
            // as well. An item placed before that move and not corrected would show up here as an
            // offset.
            const Vector2 at = Vector2(camera->WorldToScreenPoint(dress.transform().position()));
            worst = std::max(worst, Vector2::Distance(at, pointer));
        }
        EXPECT_LE(worst, 1.0f) << "pixels off the pointer";
        EXPECT_GT(Vector2::Distance(Vector2(dress.transform().position()), {-1, 0}), 2.0f) << "the world moved under it";

        // The pointer moves while the camera goes on; once the pointer rests, the item settles under
        // it and stays there.
        const Vector2 target = pointer + Vector2{200, 80};
        for (int i = 1; i <= 20; ++i) {
            // Twenty equal steps of 10 by 4 pixels, and the last lands on the target. The distance
            // is not measured meanwhile: the item may lag behind a moving pointer, so the worst
            // value is reset after the 90 frames of settling.
            InputBackend::SetPointerPosition(pointer + (target - pointer) * (static_cast<float>(i) / 20));
            Run(1);
        }
        Run(90);
        worst = 0;
        for (int i = 0; i < 60; ++i) {
            Run(1);
            const Vector2 at = Vector2(camera->WorldToScreenPoint(dress.transform().position()));
            worst = std::max(worst, Vector2::Distance(at, target));
        }
        EXPECT_LE(worst, 1.0f);

        // Released over a target under the pointer: the drop point is where the pointer is now.
        mover.SetEnabled(false);
        MakeTarget("Slot_Dress", WorldOf(target));
        Release();
        EXPECT_EQ(dress.currentState, State::dropCorrect);
    }
}

}  // namespace
