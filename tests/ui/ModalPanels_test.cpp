/*
 * Checks how modal panels show, hide, announce choices and set their texts. ShowHide switches the
 * body on at once and leaves the animator trigger and the hiding to later points in the frame
 * loop, so several checks count frames, at 60 per second, on both sides of a delay. Steps inside a
 * single frame are reached through FrameStep, and messages from the static channels of PanelUIBase
 * are collected in published.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Animator.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/PanelLevelCompleted.h"
#include "ui/PanelRewardedVideo.h"
#include "ui/PanelUICamera.h"
#include "ui/PanelUIGameEnded.h"
#include "ui/PanelUISave.h"
#include "toolkit/ModalWindows.h"

namespace dressup {
namespace {

// Runs a step inside a frame's updates, and notes what the body's trigger read after them.
class FrameStep : public Component {
public:
    std::function<void()> step;
    std::function<void()> after;
    void OnFrame() override {
        // Empties the slot before calling what was in it, so a step runs once and not again in
        // later frames.
        if (step) std::exchange(step, nullptr)();
    }
    void OnAfterFrame() override {
        if (after) std::exchange(after, nullptr)();
    }
};

class ModalPanelTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        stepper = &engine().CreateObject("Stepper").AddComponent<FrameStep>();
        PanelUIBase::OnSave.Add([this] { published.push_back("OnSave"); });
        PanelUIBase::OnAgain.Add([this] { published.push_back("OnAgain"); });
        PanelUIBase::OnCancel.Add([this] { published.push_back("OnCancel"); });
    }

    // A panel of kind T: its object, a body "<name>_Obj" (active in the data) with an animator,
    // a window with the four standard buttons, the texts, and a second "Obj" decoy inside.
    template <class T>
    T& MakePanel(const std::string& name) {
        Canvas& canvas = MakeCanvas("Canvas_" + name);
        SceneObject& panel = engine().CreateObjectForLoading(name, &canvas.transform());
        panel.AddComponent<RectTransform>();
        SceneObject& body = engine().CreateObjectForLoading(name + "_Obj", &panel.transform());
        body.AddComponent<RectTransform>();
        body.AddComponent<Animator>();
        for (const char* b : {"ButtonMenu", "ButtonCancel", "ButtonSave", "ButtonAgain"}) {
            SceneObject& o = engine().CreateObjectForLoading(b, &body.transform());
            o.AddComponent<RectTransform>();
            o.AddComponent<UIImage>();
            o.AddComponent<UIButton>();
        }
        for (const char* t : {"TextLevel", "TextCoinsCollected", "TextMessage"}) {
            SceneObject& o = engine().CreateObjectForLoading(t, &body.transform());
            o.AddComponent<RectTransform>();
            o.AddComponent<UIText>();
        }
        // The panel component is added after its body, buttons and texts, and the whole is
        // activated last, so the lookups at its start can find them.
        T& p = panel.AddComponent<T>();
        engine().ActivateLoaded(panel);
        return p;
    }
    // Raises the button's onClick directly, without pointer or raycast, so layout and whatever
    // lies on top play no part in these tests.
    static void Click(PanelUIBase& panel, const std::string& button) {
        panel.PanelObj->FindChild(button)->GetComponent<UIButton>()->onClick.Invoke();
    }
    static bool Trigger(PanelUIBase& panel) { return panel.anim->GetBool("Trigger"); }
    static bool Visible(PanelUIBase& panel) { return panel.PanelObj->activeSelf(); }

    FrameStep* stepper = nullptr;
    std::vector<std::string> published;
};

TEST_F(ModalPanelTest, APanelStartsHiddenWithEveryObjObjectInactiveAndTheLastAsItsBody) {
    Canvas& canvas = MakeCanvas("Canvas");
    SceneObject& panel = engine().CreateObjectForLoading("PanelRewardedVideo", &canvas.transform());
    // Both names contain "Obj", one at the start and one at the end, and the second object lies
    // inside the first. Both are switched off at start, and the last one found becomes PanelObj.
    SceneObject& first = engine().CreateObjectForLoading("Obj_First", &panel.transform());
    SceneObject& second = engine().CreateObjectForLoading("Window_Obj", &first.transform());
    engine().CreateObjectForLoading("TextMessage", &second.transform()).AddComponent<UIText>();
    PanelRewardedVideo& p = panel.AddComponent<PanelRewardedVideo>();
    engine().ActivateLoaded(panel);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(p.PanelObj.Get(), &second);
    EXPECT_FALSE(p.anim) << "a body without an animator shows without animation";
    EXPECT_EQ(PanelRewardedVideo::instance.Get(), &p);
    p.ShowHide(true);
    Run(1);
    EXPECT_TRUE(second.activeSelf());
}

TEST_F(ModalPanelTest, ShowingActivatesAtOnceAndTriggersAtTheEndOfThatFrame) {
    PanelLevelCompleted& p = MakePanel<PanelLevelCompleted>("PanelLevelCompleted");
    // Both start at the opposite of what is expected, so a step that never ran would fail the
    // test.
    bool visibleInFrame = false, triggerAfterUpdates = true;
    // Within one Run(1) the show happens in OnFrame and the trigger is read in OnAfterFrame, still
    // false; it is true once the frame has ended.
    stepper->step = [&] {
        p.ShowHide(true);
        visibleInFrame = Visible(p);
    };
    stepper->after = [&] { triggerAfterUpdates = Trigger(p); };
    Run(1);
    EXPECT_TRUE(visibleInFrame);
    EXPECT_FALSE(triggerAfterUpdates) << "not before the end of the frame";
    EXPECT_TRUE(Trigger(p));
}

TEST_F(ModalPanelTest, HidingLeavesTheBodyVisibleForAFifthOfASecond) {
    PanelLevelCompleted& p = MakePanel<PanelLevelCompleted>("PanelLevelCompleted");
    p.ShowHide(true);
    Run(1);
    p.ShowHide(false);
    // The delay is 0.2 s, or 12 frames: 11 frames leave the body visible, while 13 (0.217 s) are
    // past it.
    Run(11);  // 0.183 s
    EXPECT_TRUE(Visible(p));
    Run(2);
    EXPECT_FALSE(Visible(p));
}

TEST_F(ModalPanelTest, AShowWithinAPendingHideIsUndoneWhenTheHideComesDue) {
    PanelRewardedVideo& p = MakePanel<PanelRewardedVideo>("PanelRewardedVideo");
    p.ShowHide(true);
    Run(1);
    p.ShowHide(false);
    // Counted from the hide, the show comes after 6 frames and the body is still visible at 7
    // (0.117 s). At 14 (0.233 s) the earlier hide has come due and switches it off, though the
    // show was the later call.
    Run(6);
    p.ShowHide(true);
    Run(1);
    EXPECT_TRUE(Visible(p));
    Run(7);
    EXPECT_FALSE(Visible(p)) << "pending routines are never cancelled";
}

TEST_F(ModalPanelTest, TheStandardButtonsWaitThenHideThePanelAndAnnounceTheChoice) {
    struct Case {
        const char* button;
        std::vector<std::string> published;
        bool hides;
    };
    const Case cases[] = {
        {"ButtonSave", {"OnSave"}, true},
        {"ButtonAgain", {"OnAgain"}, true},
        {"ButtonCancel", {"OnCancel"}, true},
        {"ButtonMenu", {}, false},
    };
    PanelUISave& p = MakePanel<PanelUISave>("PanelUISave");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        p.ShowHide(true);
        // 20 frames, 0.33 s, let the show finish before the click; published is cleared
        // afterwards, so only this case's messages count.
        Run(20);
        published.clear();
        Click(p, c.button);
        // The choice is announced between the third and the fourth frame, and the hide begins with
        // it. Counted from there, 11 more frames (0.183 s) still show the body and 13 (0.217 s) do
        // not. ButtonMenu goes through the same waits, but publishes on none of the three channels
        // and leaves the panel up.
        Run(3);  // 0.05 s
        EXPECT_TRUE(published.empty());
        Run(1);  // 0.067 s
        EXPECT_EQ(published, c.published);
        Run(11);
        EXPECT_TRUE(Visible(p)) << "hiding takes 0.2 s";
        Run(2);
        EXPECT_EQ(Visible(p), !c.hides);
    }
}

TEST_F(ModalPanelTest, TheSavePanelAnnouncesEachShowAndHide) {
    PanelUISave& p = MakePanel<PanelUISave>("PanelUISave");
    std::vector<bool> seen;
    PanelUISave::OnPanelShowHide.Add([&seen](bool on) { seen.push_back(on); });
    p.ShowHide(true);
    // No frame runs between or after the two calls, so both announcements come from inside
    // ShowHide. A hide is announced when it is asked for, not when the body disappears.
    p.ShowHide(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(PanelUISave::instance.Get(), &p);
    PanelUIGameEnded& ended = MakePanel<PanelUIGameEnded>("PanelUIGameEnded");
    EXPECT_EQ(PanelUIGameEnded::instance.Get(), &ended);
    EXPECT_FALSE(Visible(ended));
}

TEST_F(ModalPanelTest, TheLevelTextsAreSetInOneExpression) {
    PanelLevelCompleted& p = MakePanel<PanelLevelCompleted>("PanelLevelCompleted");
    p.SetTextLevel("Level: 4")->SetTextCoinsCollected("12 Collected!");
    EXPECT_EQ(p.TextLevel->text, "Level: 4");
    EXPECT_EQ(p.TextCoinsCollected->text, "12 Collected!");
    PanelRewardedVideo& v = MakePanel<PanelRewardedVideo>("PanelRewardedVideo");
    v.SetText("loading");
    EXPECT_EQ(v._textMessage->text, "loading");
}

TEST_F(ModalPanelTest, ABodyWithADimBackdropIsAModalWindowWhileShownAndTheRibbonSaysWellDone) {
    struct Case {
        const char* what;
        bool backdrop;
        bool raycast;
        bool modal;
    };
    // The backdrop is a UIImage on the body itself. It makes the panel modal only if it also takes
    // raycasts, since otherwise taps still reach what lies behind.
    const Case cases[] = {{"a dim backdrop", true, true, true},
                          {"a backdrop that lets taps through", true, false, false},
                          {"no backdrop", false, false, false}};
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    // Pins the language, so the title can be compared with the English words; the assets folder
    // set just above supplies the real texts.
    Prefs::SetString("languageManual", "English");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeCanvas(std::string("Canvas_") + c.what);
        SceneObject& panel = engine().CreateObjectForLoading("PanelLevelCompleted", &canvas.transform());
        panel.AddComponent<RectTransform>();
        SceneObject& body = engine().CreateObjectForLoading("PanelLevelCompleted_Obj", &panel.transform());
        body.AddComponent<RectTransform>();
        if (c.backdrop) body.AddComponent<UIImage>().raycastTarget = c.raycast;
        SceneObject& title = engine().CreateObjectForLoading("TextTitle", &body.transform());
        title.AddComponent<RectTransform>();
        title.AddComponent<UIText>();
        PanelLevelCompleted& p = panel.AddComponent<PanelLevelCompleted>();
        engine().ActivateLoaded(panel);
        EXPECT_FALSE(ModalWindows::IsUp());
        p.ShowHide(true);
        EXPECT_EQ(ModalWindows::IsUp(), c.modal);
        EXPECT_EQ(p.TextTitle->text, "Well done!");
        p.ShowHide(false);
        // 15 frames, 0.25 s, outlast the hide, so the window no longer counts as up and the next
        // case starts without one.
        Run(15);
        EXPECT_FALSE(ModalWindows::IsUp());
    }
}

TEST_F(ModalPanelTest, TheCameraCompanionPutsTheCanvasInFrontOfTheMainCamera) {
    // The camera is made first, so that the companion has a main camera to give to the canvas.
    SceneObject& camObj = engine().CreateObject("Main Camera");
    Camera& cam = camObj.AddComponent<Camera>();
    Canvas& canvas = MakeCanvas("ModalCanvas");
    canvas.sceneObject().AddComponent<PanelUICamera>();
    Run(1);
    EXPECT_EQ(canvas.renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.worldCamera.Get(), &cam);
    EXPECT_EQ(canvas.sortingLayerName, "UI");
    EXPECT_EQ(canvas.sortingOrder, 1000);
}

}  // namespace
}  // namespace dressup
