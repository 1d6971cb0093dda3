/*
 * Drives a UIButton with simulated pointer input and checks when onClick fires and how the pressed
 * state and tint change. The set-up builds one canvas with a 200x100 button in its centre and a
 * listener that counts clicks. Gestures step engine frames, after which the tests read the count
 * and the button's state.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace dressup {
namespace {

using test::UiTest;

class ButtonTest : public UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        // FreshEngine calls SetUp again on the same fixture object, where the member initialiser
        // does not run a second time.
        clicks = 0;
        Canvas& canvas = MakeCanvas("Canvas");
        UIImage& img = MakeImage("Play", canvas.transform(), {200, 100});
        button = &img.sceneObject().AddComponent<UIButton>();
        button->onClick.Add([this] { ++clicks; });
    }
    UIButton* button = nullptr;
    int clicks = 0;
    // The centred button spans x 540 to 740 and y 310 to 410, so this point is inside it and off
    // is outside.
    const Vector2 on{640, 360};
    const Vector2 off{100, 100};
};

TEST_F(ButtonTest, PressAndReleaseOverTheButtonFiresOnce) {
    Press(on);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(clicks, 0) << "the press alone does not fire";
    Run(3);
    Release();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    Run(5);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickWithinOneFrameStillFires) {
    InputBackend::SetPointerPosition(on);
    InputBackend::SetPointerDown(true);
    // No frame runs between down and up, so the press has to be kept until the next frame can see
    // it.
    InputBackend::SetPointerDown(false);
    Run(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, GesturesThatMustNotFire) {
    struct Case { const char* what; void (*gesture)(ButtonTest&); };
    const Case cases[] = {
        {"press leaves the button, released elsewhere",
         [](ButtonTest& t) { t.Press(t.on); t.MoveHeld(t.off, 5); t.Release(); }},
        {"press elsewhere, released over the button",
         [](ButtonTest& t) { t.Press(t.off); t.MoveHeld(t.on, 5); t.Release(); }},
        {"not interactable",
         [](ButtonTest& t) { t.button->interactable = false; t.Press(t.on); t.Release(); }},
        {"made non-interactable while held",
         [](ButtonTest& t) { t.Press(t.on); t.button->interactable = false; t.Release(); }},
        {"disabled while held",
         [](ButtonTest& t) { t.Press(t.on); t.button->SetEnabled(false); t.Release(); }},
        {"covered by another canvas's image",
         [](ButtonTest& t) {
             // Order 10 puts this canvas above the button's 0, and the 50x50 image covers (640,
             // 360).
             Canvas& top = t.MakeCanvas("Popup", 10);
             t.MakeImage("Blocker", top.transform(), {50, 50});
             t.Press(t.on); t.Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        c.gesture(*this);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->isPressed());
    }
}

TEST_F(ButtonTest, PressedStateFollowsThePointerAndTintsTheGraphic) {
    Press(on);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(button->StateTint(), button->pressedColor);
    // The first of the two steps already lands at (370, 230), outside the button.
    MoveHeld(off, 2);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->StateTint(), button->normalColor);
    MoveHeld(on, 2);
    EXPECT_TRUE(button->isPressed());
    Release();
    EXPECT_EQ(clicks, 1) << "leaving and coming back before release still clicks";
    button->interactable = false;
    EXPECT_EQ(button->StateTint(), button->disabledColor);
}

TEST_F(ButtonTest, AChildImageRoutesThePressToItsButton) {
    MakeImage("Icon", button->transform(), {40, 40});
    Press(on);
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AClickHandlerMayDestroyTheButton) {
    // Destroys the button while its own onClick is being dispatched, so button must not be read
    // after the release.
    button->onClick.Add([this] { Destroy(button->sceneObject()); });
    Press(on);
    Release();
    EXPECT_EQ(clicks, 1);
    Run(2);
}

}  // namespace
}  // namespace dressup
