/*
 * Loads the shipped Game_Character1 scene and plays it through the frame loop with a simulated
 * pointer, to check that the scene data and the panel, strip and drag code fit together. After 1.5
 * s of start-up the tests find objects by name, read panel states and project world positions to
 * the screen, both to check the layout and to aim the pointer. One test covers the opening layout,
 * the other a full drag from the hair strip to the character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registry.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/PanelAlignController.h"
#include "ui/ScrollerPanelController.h"

namespace dressup {
namespace {

using PState = PanelAlign::PanelState;

// The game scene as it ships: its panels, strips and items, driven through the frame loop.
class GameScenePanelsTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        // Registered before the load, since the components named in the scene text can only be
        // built from known types.
        RegisterGameTypes();
        const auto text = Files::ReadAllText(std::string(DRESSUP_ASSETS_DIR) + "/scenes/Game_Character1.json");
        // A failed assertion in SetUp makes the test framework skip the test body, so no test runs
        // on a scene that did not load.
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(LoadSceneText(*text, "Game_Character1"));
        Run(90);
    }
    template <class T> T* On(const std::string& name) {
        SceneObject* o = engine().FindObject(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Vector2 ScreenOf(const Transform& t) { return Vector2(Camera::main()->WorldToScreenPoint(t.position())); }
};

TEST_F(GameScenePanelsTest, TheLevelOpensWithItsToolPanelsAndEveryStripItemOnItsPanel) {
    PanelAlignController* reg = PanelAlignController::instance.Get();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->list_Panels.size(), 12u) << "four tool panels and eight clothing panels";
    auto* menu = On<PanelAlign>("MenuItems");
    auto* top = On<PanelAlign>("MainPanel");
    ASSERT_TRUE(menu && top);
    for (int i = 0; i < 300 && menu->currentPanelState != PState::shownNow; ++i) Run(1);
    Run(120);
    EXPECT_EQ(menu->currentPanelState, PState::shownNow);
    EXPECT_EQ(top->currentPanelState, PState::shownNow);
    // 0.075 of 1280 is 96 pixels from the left edge; the line below expects 720 - 61.2 = 658.8,
    // with y counted from the bottom. Both allow 2 pixels either way.
    EXPECT_NEAR(ScreenOf(menu->transform()).x, 0.075f * 1280, 2);
    EXPECT_NEAR(ScreenOf(top->transform()).y, 720 - 0.085f * 720, 2);
    for (const char* slot : {"Hair", "Pants", "Body", "Foot", "Face", "BodyDress", "Head", "Neck"}) {
        auto* panel = On<PanelAlign>(std::string("Panel_") + slot);
        ASSERT_NE(panel, nullptr) << slot;
        EXPECT_EQ(panel->currentPanelState, PState::hiddenNow) << slot;
        auto* scroller = panel->sceneObject().GetComponent<ScrollerPanelController>();
        ASSERT_NE(scroller, nullptr) << slot;
        EXPECT_EQ(scroller->scrolls.size(), 1u) << slot;
        EXPECT_EQ(scroller->currentScrollType, ScrollerPanelController::ScrollType::vertical) << slot;
        for (auto* item : panel->sceneObject().GetComponentsInChildren<Quorvin::DragGame_Child>())
            EXPECT_TRUE(item->isItemOnPanel) << item->name();
    }
}

TEST_F(GameScenePanelsTest, ASwipeOutOfTheHairStripPutsTheHairOnTheCharacter) {
    PanelAlignController::instance->ShowPanel(DecType::Hair);
    auto* panel = On<PanelAlign>("Panel_Hair");
    // Waits at most 300 frames, 5 s at 60 per second; the assertion after the loop tells a shown
    // panel from a wait that ran out.
    for (int i = 0; i < 300 && panel->currentPanelState != PState::shownNow; ++i) Run(1);
    ASSERT_EQ(panel->currentPanelState, PState::shownNow);
    Run(60);
    auto* hair = On<Quorvin::DragGame_Child>("Hair_2");
    auto* slot = On<Quorvin::DragGame_Parent>("Slot_Hair");
    auto* scroll = On<ScrollView>("Scroll_Hair");
    ASSERT_TRUE(hair && slot && scroll);

    Press(ScreenOf(hair->transform()));
    Run(3);
    EXPECT_NE(hair->currentState, Quorvin::DragGame_Child_State::drag) << "a press alone leaves it to the strip";
    // 14 pixels sideways run across the direction in which the vertical strip scrolls, so the item
    // takes over from the strip and starts to drag.
    MoveHeld(ScreenOf(hair->transform()) + Vector2{-14, 0}, 1);
    EXPECT_EQ(hair->currentState, Quorvin::DragGame_Child_State::drag);
    // The strip is off while the item is dragged, so the same pointer moves do not scroll it; the
    // release turns it on again.
    EXPECT_FALSE(scroll->enabled());
    MoveHeld(ScreenOf(slot->transform()), 20);
    Run(40);
    Release();
    EXPECT_TRUE(scroll->enabled());
    Run(200);
    EXPECT_EQ(slot->currentHoldedChild.Get(), hair);
    EXPECT_LT(Vector2::Distance(Vector2(hair->transform().position()), Vector2(slot->transform().position())), 0.05f);
}

}  // namespace
}  // namespace dressup
