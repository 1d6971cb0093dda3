/*
 * Checks how open windows and a covering advert affect dragging. A new press is refused while
 * something is up, but a drag that had already begun can still be finished. The fixture registers
 * one hidden window and one cover with ModalWindows, and PutUp switches either of them. The first
 * two tests run both variants in the same scene, one after the other, so their objects carry
 * different names.
 */
#include <gtest/gtest.h>

#include "draggame/DragTestSupport.h"
#include "toolkit/ModalWindows.h"

namespace dressup::test {
namespace {

using Lines = std::vector<std::string>;

// The cover is registered as a plain function, which cannot carry state of its own, so its answer
// lives in a variable at file level.
bool coverUp = false;
bool CoverUp() { return coverUp; }

class DragWindowTest : public DragTest {
protected:
    // The base setup runs first because the window needs its engine. The flag outlives a single
    // test and is therefore reset here. The window is registered while inactive and counts as up
    // only when it is activated.
    void SetUp() override {
        DragTest::SetUp();
        coverUp = false;
        window = &engine().CreateObject("PanelLevelCompleted_Obj");
        window->SetActive(false);
        ModalWindows::Add(*window);
        ModalWindows::AddCover("Advert", &CoverUp);
    }
    void TearDown() override {
        coverUp = false;
        DragTest::TearDown();
    }
    // Opens or closes what the case puts up: the window's body, or the advert's cover.
    void PutUp(bool advert, bool up) {
        if (advert) coverUp = up;
        else window->SetActive(up);
    }
    SceneObject* window = nullptr;
};

TEST_F(DragWindowTest, APressBehindAnOpenWindowOrTheAdvertTakesNothingAndOneAfterItClosesDoes) {
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "the advert" : "a modal window");
        DragGame_Child& dress = MakeItem(advert ? "Dress_A" : "Dress_W", {-3, 0});
        Configure();
        recorder->Clear();
        PutUp(advert, true);
        EXPECT_TRUE(ModalWindows::IsUp());
        // A window and a cover both block presses, but IsCoverUp answers true for the cover alone.
        EXPECT_EQ(ModalWindows::IsCoverUp(), advert) << "only the advert holds time-driven play";
        Press({-3, 0});
        EXPECT_FALSE(game->pressed);
        EXPECT_EQ(dress.currentState, State::defaultState);
        Release();
        EXPECT_TRUE(recorder->lines.empty());
        EXPECT_TRUE(Log::Contains("a window is open, the press behind it is not taken"));
        PutUp(advert, false);
        EXPECT_FALSE(ModalWindows::IsUp());
        Run(15);  // the press guard
        Press({-3, 0});
        EXPECT_TRUE(game->pressed) << "the window closed, the press is taken again";
        Release();
        Run(120);
        // The next pass puts its item at the same place, so this one is removed, and a frame is
        // run, before that happens.
        Destroy(dress.sceneObject());
        Run(1);
    }
}

TEST_F(DragWindowTest, ADragBegunBeforeAWindowOpenedStillPutsItsItemOn) {
    for (bool advert : {false, true}) {
        SCOPED_TRACE(advert ? "the advert" : "a modal window");
        DragGame_Child& dress = MakeItem(advert ? "Dress_A" : "Dress_W", {-3, 0});
        // The target's name contains the item's name, which is how the two are matched. In the
        // second pass both slots lie at the same spot and the name decides which of them takes the
        // item.
        DragGame_Parent& slot = MakeTarget(advert ? "Slot_Dress_A" : "Slot_Dress_W", {3, 1});
        Configure();
        recorder->Clear();
        Press({-3, 0});
        DragTo({0, 0}, 10);
        PutUp(advert, true);  // the level ends mid-drag
        DragTo({3, 1}, 10);
        Run(60);
        Release();
        EXPECT_EQ(slot.currentHoldedChild.Get(), &dress);
        EXPECT_EQ(recorder->Of("OnDropCorrect"), (Lines{"OnDropCorrect(" + dress.name() + "," + slot.name() + ")"}));
        PutUp(advert, false);
        Run(120);
    }
}

TEST_F(DragWindowTest, ADestroyedBodyNoLongerCountsAndUpNamesWhatIsUp) {
    SceneObject& body = engine().CreateObject("PanelRewardedVideo_Obj");
    ModalWindows::Add(body);
    ModalWindows::Add(body);  // once only
    coverUp = true;
    // The window from the fixture is registered too but inactive, so it is not listed, and the
    // body added twice appears once.
    EXPECT_EQ(ModalWindows::Up(), (Lines{"Advert", "PanelRewardedVideo_Obj"}));
    // With the cover gone, the checks below depend on the destroyed body alone.
    coverUp = false;
    Destroy(body);
    Run(1);
    EXPECT_FALSE(ModalWindows::IsUp());
    EXPECT_TRUE(ModalWindows::Up().empty());
}

}  // namespace
}  // namespace dressup::test
