/*
 * Checks the animated finger that shows the player where to tap or what to drag. Hints come from
 * the FingerTutorial service, either asked for directly or through a TutorialController, which
 * gives a tap hint after a delay and a drag hint when a panel announces that it is shown. Running
 * hints sit in a static list, and a hint that plays to its end leaves the list and raises a static
 * event that the tests count. Progress is read from the sorting order of the finger's sprite,
 * which rises with each pass, and from the finger's position. Times are given in frames, 60 to the
 * second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character.h"
#include "character/DecorItem.h"
#include "draggame/DragTestSupport.h"
#include "tutorial/FingerDragAndDrop.h"
#include "tutorial/FingerTap.h"
#include "tutorial/FingerTutorial.h"
#include "tutorial/TutorialController.h"
#include "toolkit/ModalWindows.h"
#include "ui/PanelAlign.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// Counts the hints that announce their end.
class FinishedCounter : public Component {
public:
    int finished = 0;
    // The event is static and outlives this component, so the handler is taken off again in
    // OnDisable; otherwise the event would keep calling a counter that is gone.
    void OnEnable() override { FingerTutorialObj::OnFinishedPlaying.Add(this, &FinishedCounter::Finished); }
    void OnDisable() override { FingerTutorialObj::OnFinishedPlaying.Remove(this, &FinishedCounter::Finished); }

private:
    void Finished(FingerTutorialObj*) { ++finished; }
};

class FingerTutorialTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        // Creates the service and its finger template, which must exist before a test asks for a
        // hint.
        FingerTutorial::CreateAtStartup();
        counter = &engine().CreateObject("Counter").AddComponent<FinishedCounter>();
    }
    // Gives null for an empty list and also for two or more hints, so a non-null result proves
    // there is exactly one.
    FingerTutorialObj* OnlyHint() const {
        return FingerTutorial::list_fingerTutorialObjs.size() == 1 ? FingerTutorial::list_fingerTutorialObjs[0].Get() : nullptr;
    }
    // The order of the finger's pointing sprite, 100 in the template.
    static int PointOrder(const FingerTutorialObj& hint) {
        return hint.sceneObject().FindChild("Point")->GetComponent<SpriteRenderer>()->sortingOrder;
    }
    // Includes inactive fingers but not those being destroyed. The service's template is not among
    // them: tests expect 0 here while the service still holds it.
    static int LiveFingers() {
        int n = 0;
        for (const FingerTutorialObj* h : FindObjectsOfType<FingerTutorialObj>(true)) n += !h->isDestroying();
        return n;
    }
    FinishedCounter* counter = nullptr;
};

TEST_F(FingerTutorialTest, TheServiceSurvivesSceneLoadsWithTheFingerTemplate) {
    SceneObject* service = engine().FindObject("__FingerTutorial__");
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->GetComponent<FingerTutorial>(), nullptr);
    // Membership of the persistent scene is what keeps the service across scene loads; the test
    // checks that and loads no scene.
    EXPECT_EQ(service->scene(), &engine().persistentScene());
    EXPECT_NE(FingerTutorial::src_fingerTutorialObj, nullptr);
}

TEST_F(FingerTutorialTest, ATapHintOneSecondInTapsSixTimesOnItsSpotAndEnds) {
    SceneObject& spot = engine().CreateObject("BonusTarget");
    spot.transform().SetPosition({1, 1, 0});
    // Created for loading and activated last, so the list of spots is filled before the controller
    // starts work.
    SceneObject& tutorialObj = engine().CreateObjectForLoading("Tutorial", nullptr);
    TutorialController& tutorial = tutorialObj.AddComponent<TutorialController>();
    tutorial.list_Chances.emplace_back(&spot.transform());
    engine().ActivateLoaded(tutorialObj);

    // The hint is due at frame 60: nothing yet after 58 frames, present after 61. The margin
    // absorbs rounding in the summed frame times.
    Run(58);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    Run(3);
    FingerTutorialObj* hint = OnlyHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(dynamic_cast<FingerTap*>(hint), nullptr);
    EXPECT_EQ(hint->transform().parent(), &spot.transform());
    EXPECT_FLOAT_EQ(hint->transform().localScale().x, 0.5f);
    EXPECT_EQ(Vector2(hint->transform().position()), Vector2(1, 1));
    // The template's 100 plus 500 for the first pass.
    EXPECT_EQ(PointOrder(*hint), 600);

    // It follows its spot, and every pass of 0.5 s lifts it by 500 more.
    spot.transform().SetPosition({-2, 0.5f, 0});
    // A quarter of a second puts the samples below in the middle of a pass, away from the frames
    // where the order changes.
    Run(15);
    EXPECT_EQ(Vector2(hint->transform().position()), Vector2(-2, 0.5f));
    // Passes two to six: 100 + 500 * 2 = 1100, up to 100 + 500 * 6 = 3100.
    const int expected[] = {1100, 1600, 2100, 2600, 3100};
    for (int order : expected) {
        Run(30);
        EXPECT_EQ(PointOrder(*hint), order);
    }
    // The sixth pass is 3000 above the template.
    EXPECT_EQ(counter->finished, 0);
    Run(30);
    EXPECT_EQ(counter->finished, 1);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    // The list is empty as soon as the end is announced; the finger object itself gets one more
    // frame to go.
    Run(1);
    EXPECT_EQ(LiveFingers(), 0);
}

TEST_F(FingerTutorialTest, AnEmptySpotListGivesNoTapHint) {
    engine().CreateObject("Tutorial").AddComponent<TutorialController>();
    // Two seconds, twice the delay after which a tap hint would appear.
    Run(120);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    EXPECT_EQ(LiveFingers(), 0);
}

TEST_F(FingerTutorialTest, StopAllDestroysHintsWithoutAnnouncingThem) {
    SceneObject& a = engine().CreateObject("A");
    SceneObject& b = engine().CreateObject("B");
    b.transform().SetPosition({3, 0, 0});
    // Several passes keep this hint playing when StopAll is called 10 frames later.
    FingerTutorial::PlayTap(&a.transform())->SetLoopCycle(5);
    FingerTutorial::PlayDragAndDrop(&a.transform(), &b.transform());
    Run(10);
    EXPECT_EQ(FingerTutorial::list_fingerTutorialObjs.size(), 2u);
    FingerTutorial::StopAll();
    Run(120);
    // Only a hint that plays all its passes is counted; being stopped is silent.
    EXPECT_EQ(counter->finished, 0);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    EXPECT_EQ(LiveFingers(), 0);
}

TEST_F(FingerTutorialTest, ALoopingHintRepeatsUntilStopped) {
    SceneObject& a = engine().CreateObject("A");
    FingerTutorialObj* hint = FingerTutorial::PlayTap(&a.transform())->SetLoop(true);
    Run(600);
    ASSERT_EQ(OnlyHint(), hint);
    // 600 frames are 20 full passes of 30, so the 21st is under way and the order is 100 + 10500 =
    // 10600.
    EXPECT_EQ(PointOrder(*hint), 100 + 500 * 21);
    hint->Stop();
    Run(120);
    // Four more passes would have added 2000. Stop freezes the hint but, unlike StopAll, leaves
    // the object in place, which is why it can still be read here.
    EXPECT_EQ(PointOrder(*hint), 100 + 500 * 21);
    EXPECT_EQ(counter->finished, 0);
}

TEST_F(FingerTutorialTest, WhileAWindowIsOpenTheFingerIsDrawnUnderItAndComesBackOnTopAfter) {
    SceneObject& window = engine().CreateObject("PanelLevelCompleted_Obj");
    // The window is registered while hidden; from then on its active state alone decides the
    // finger's layer.
    window.SetActive(false);
    ModalWindows::Add(window);
    SceneObject& a = engine().CreateObject("A");
    FingerTutorialObj* hint = FingerTutorial::PlayTap(&a.transform())->SetLoop(true);
    // Reads the layers anew at each call, one entry for each of the finger's two sprites, so that
    // both have to switch.
    const auto layers = [hint] {
        std::vector<std::string> out;
        for (const SpriteRenderer* r : hint->sceneObject().GetComponentsInChildren<SpriteRenderer>(true))
            out.push_back(r->sortingLayerName);
        return out;
    };
    Run(2);
    EXPECT_EQ(layers(), (std::vector<std::string>{"Top", "Top"}));
    window.SetActive(true);
    // The hint notices the change while it runs, so it is given frames before the layers are read.
    Run(2);
    EXPECT_EQ(layers(), (std::vector<std::string>{"Drag", "Drag"})) << "below the windows' UI layer";
    window.SetActive(false);
    Run(2);
    EXPECT_EQ(layers(), (std::vector<std::string>{"Top", "Top"}));
}

// Adds a character with a single Hair slot, a panel that matches it, a panel that does not, and a
// controller that knows the character. Tests raise the panels' shown event by hand, so no panel
// has to slide in.
class DragHintTest : public FingerTutorialTest {
protected:
    void SetUp() override {
        FingerTutorialTest::SetUp();
        SceneObject& c = engine().CreateObject("Character1");
        SceneObject& slot = engine().CreateObject("Slot_Hair", &c.transform());
        slot.transform().SetPosition({2, 0, 0});
        slot.AddComponent<DecorItem>().curDecType = DecType::Hair;
        character = &c.AddComponent<Character>();
        hairPanel = &MakePanelWithItems("Panel_Hair", DecType::Hair, 4);
        footPanel = &MakePanelWithItems("Panel_Foot", DecType::Foot, 2);
        SceneObject& tutorialObj = engine().CreateObjectForLoading("Tutorial", nullptr);
        tutorial = &tutorialObj.AddComponent<TutorialController>();
        tutorial->Character = character;
        engine().ActivateLoaded(tutorialObj);
        // The panels put themselves at their edge before their first frame; without a parent
        // they stay where the test puts them back.
        Run(1);
        hairPanel->transform().SetPosition({0, 0, 0});
        footPanel->transform().SetPosition({0, 0, 0});
    }
    PanelAlign& MakePanelWithItems(const std::string& name, DecType type, int items) {
        SceneObject& p = engine().CreateObject(name);
        for (int i = 0; i < items; ++i) {
            SceneObject& item = engine().CreateObject(name + "_Item" + std::to_string(i + 1), &p.transform());
            // Items stand one unit apart at x -4: four of them are at y 1.5, 0.5, -0.5 and -1.5,
            // so the start height tells which item a hint chose.
            item.transform().SetPosition({-4, 1.5f - i, 0});
            item.AddComponent<DecorItem>().curDecType = type;
        }
        PanelAlign& panel = p.AddComponent<PanelAlign>();
        panel.curDecType = type;
        return panel;
    }
    Character* character = nullptr;
    PanelAlign *hairPanel = nullptr, *footPanel = nullptr;
    TutorialController* tutorial = nullptr;
};

TEST_F(DragHintTest, TheFirstPanelWithItsSlotOnScreenGetsFourDragPassesAndLaterPanelsNone) {
    // No Foot slot on the character: nothing, and the next arrival may still show the hint.
    PanelAlign::OnShownPanel.Invoke(footPanel);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    EXPECT_FALSE(tutorial->isShownOnPanel);

    // The event is handled within the call, so the hint can be read without running a frame.
    PanelAlign::OnShownPanel.Invoke(hairPanel);
    FingerTutorialObj* hint = OnlyHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_NE(dynamic_cast<FingerDragAndDrop*>(hint), nullptr);
    EXPECT_TRUE(tutorial->isShownOnPanel);
    EXPECT_FLOAT_EQ(hint->transform().localScale().x, 0.3f);
    // From one of the panel's first three items (the first step is already under way).
    const float y = hint->transform().position().y;
    // The fourth item, at -1.5, is left out on purpose: a hint starting there fails.
    EXPECT_TRUE(std::fabs(y - 1.5f) < 0.01f || std::fabs(y - 0.5f) < 0.01f || std::fabs(y + 0.5f) < 0.01f) << y;
    // One frame's travel is 2 / 60, about 0.03 units, so the finger is still close to the item's x
    // of -4.
    EXPECT_LT(hint->transform().position().x, -3.9f);

    // 2 units per second: the 1 s of travel covers about 2 units towards the slot.
    const Vector2 start(hint->transform().position());
    Run(60);
    EXPECT_NEAR(Vector2::Distance(Vector2(hint->transform().position()), start), 2, 0.05f);

    // The flag set by the first hint blocks this panel and the other one alike.
    PanelAlign::OnShownPanel.Invoke(hairPanel);
    PanelAlign::OnShownPanel.Invoke(footPanel);
    EXPECT_EQ(FingerTutorial::list_fingerTutorialObjs.size(), 1u);

    // Four passes of about 3 s each (6 units apart, give or take the chosen item's height).
    Run(570);  // 10.5 s in: the fourth pass
    // No repeats are left, so this is the last pass. The path is 6.02 to 6.18 units long, which
    // puts the end of the third pass at 9.3 s at the latest and the end of the fourth between 12
    // and 12.4 s.
    EXPECT_EQ(hint->loopCycle(), 0);
    EXPECT_EQ(counter->finished, 0);
    // Brings the time to 13 s, past the end of the fourth pass for any of the three items.
    Run(150);
    EXPECT_EQ(counter->finished, 1);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
}

TEST_F(DragHintTest, ADragHintToASwayingSlotStillEndsAfterItsPasses) {
    // The character sways: its slot is somewhere new every frame, as it is in the game.
    Transform& slot = character->sceneObject().FindChild("Slot_Hair")->transform();
    const Vector3 home = slot.position();
    PanelAlign::OnShownPanel.Invoke(hairPanel);
    ASSERT_NE(OnlyHint(), nullptr);
    // Stops at the first announcement. The cap of 900 frames is 15 s, above the 12.4 s that four
    // passes can take, so a hint that never arrives fails the check and does not hang the test.
    for (int frame = 0; frame < 900 && counter->finished == 0; ++frame) {
        // The slot swings 0.02 units either side of home, so arrival cannot depend on meeting one
        // fixed point exactly.
        slot.SetPosition(home + Vector3{0.02f * std::sin(frame * 0.1f), 0, 0});
        Run(1);
    }
    EXPECT_EQ(counter->finished, 1);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
}

TEST_F(DragHintTest, ASlotOffScreenShowsNothingUntilItIsSeen) {
    // At 100 pixels per unit a screen 1280 pixels wide reaches 6.4 units from its centre, so x 20
    // is well outside.
    character->sceneObject().FindChild("Slot_Hair")->transform().SetPosition({20, 0, 0});
    PanelAlign::OnShownPanel.Invoke(hairPanel);
    EXPECT_TRUE(FingerTutorial::list_fingerTutorialObjs.empty());
    // A refused hint does not use up the one chance: the same panel shows it below once its slot
    // is back in view.
    EXPECT_FALSE(tutorial->isShownOnPanel);
    character->sceneObject().FindChild("Slot_Hair")->transform().SetPosition({2, 0, 0});
    PanelAlign::OnShownPanel.Invoke(hairPanel);
    EXPECT_EQ(FingerTutorial::list_fingerTutorialObjs.size(), 1u);
}

}  // namespace
