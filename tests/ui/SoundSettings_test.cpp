// The map's sound settings: the gear opens its panel only after a full second's hold (once per
// hold), and each switch flips its group, keeps it in the preferences and shows its off mark.
#include <gtest/gtest.h>

#include "audio/AudioController.h"
#include "audio/SoundSwitches.h"
#include "platform/data/Prefs.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/ButtonSoundSettings.h"
#include "ui/ButtonSoundSwitch.h"

namespace dressup {
namespace {

// Builds a gear button and a panel with two switches, then works them through simulated pointer
// input. Time advances by running frames, about 60 to a second, so a hold is given as a frame
// count. The panel starts hidden, and a test must hold the gear before it can tap a switch.
// Results are read from the objects' active flags, the fill amount, the preferences and
// SoundSwitches.
class SoundSettingsTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas("Canvas");
        UIImage& gearImage = MakeImage("ButtonSettings", canvas.transform(), {100, 100}, {-300, 0});
        gearImage.sceneObject().AddComponent<UIButton>();
        fill = &MakeImage("HoldFill", gearImage.transform(), {100, 100});
        // The fill covers the whole gear and would otherwise take the press meant for the button
        // under it.
        fill->raycastTarget = false;
        panel = &MakeRect("SoundPanel", canvas.transform(), {400, 200}, {200, 0}).sceneObject();
        // x is the offset from the screen centre: the panel sits at 200, so a child at x - 200
        // ends up at 640 + x, where the tests tap.
        for (auto [name, group, x] : {std::tuple{"ButtonMusic", StreamGroup::MUSIC, 100.0f},
                                      std::tuple{"ButtonEffects", StreamGroup::FX, 300.0f}}) {
            UIImage& img = MakeImage(name, panel->transform(), {100, 100}, {x - 200, 0});
            img.sceneObject().AddComponent<UIButton>();
            SceneObject& mark = MakeRect(std::string("OffMark_") + name, img.transform(), {90, 90}).sceneObject();
            ButtonSoundSwitch& sw = img.sceneObject().AddComponent<ButtonSoundSwitch>();
            sw.group = group;
            sw.offMark = &mark;
            marks.push_back(&mark);
        }
        ButtonSoundSettings& gear = gearImage.sceneObject().AddComponent<ButtonSoundSettings>();
        gear.panel = panel;
        gear.holdFill = fill;
        panel->SetActive(false);
    }
    static constexpr Vector2 kGear{640 - 300, 360};
    // Leaves the pointer down, so calls in a row extend one hold until Release ends it.
    void Hold(int frames) {
        InputBackend::SetPointerPosition(kGear);
        InputBackend::SetPointerDown(true);
        Run(frames);
    }

    UIImage* fill = nullptr;
    SceneObject* panel = nullptr;
    std::vector<SceneObject*> marks;
};

TEST_F(SoundSettingsTest, OnlyAFullSecondsHoldOpensThePanelAndAHoldActsOnce) {
    Hold(50);
    Release();
    EXPECT_FALSE(panel->activeSelf()) << "a hold short of a second does nothing";
    EXPECT_EQ(fill->fillAmount, 0) << "the fill drops when the finger lifts";

    for (int i = 0; i < 6; ++i) {  // taps do not add up
        Press(kGear);
        Release();
    }
    EXPECT_FALSE(panel->activeSelf());

    Hold(30);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f) << "the fill shows the hold running";
    // With the 30 frames before it this makes 62, just past the full second.
    Hold(32);
    EXPECT_TRUE(panel->activeSelf());
    // Two more seconds of the same hold; if it could act again, the panel would toggle.
    Hold(120);
    EXPECT_TRUE(panel->activeSelf()) << "holding on does not close it again";
    Release();
    Hold(61);
    Release();
    EXPECT_FALSE(panel->activeSelf()) << "the next full hold closes it";
}

TEST_F(SoundSettingsTest, EachSwitchFlipsItsGroupKeepsItAndShowsItsMark) {
    Hold(61);
    Release();
    ASSERT_TRUE(panel->activeSelf());
    // SetUp does not set the marks itself, so the switches have hidden them because both groups
    // start on.
    for (SceneObject* mark : marks) EXPECT_FALSE(mark->activeSelf());

    struct Case {
        Vector2 at;
        const char* key;
        std::size_t mark;
    };
    for (const Case c : {Case{{640 + 100, 360}, SoundSwitches::kMusicOffKey, 0},
                         Case{{640 + 300, 360}, SoundSwitches::kEffectsOffKey, 1}}) {
        SCOPED_TRACE(c.key);
        Press(c.at);
        Release();
        // The keys store "off", so 1 means the group is silent.
        EXPECT_EQ(Prefs::GetInt(c.key), 1);
        EXPECT_TRUE(marks[c.mark]->activeSelf());
    }
    EXPECT_FALSE(SoundSwitches::IsOn(StreamGroup::MUSIC));
    EXPECT_FALSE(SoundSwitches::IsOn(StreamGroup::FX));

    // Reopened (a new visit to the map), the marks show the kept state.
    panel->SetActive(false);
    // Hidden by hand first, so the marks can show again only if activating the panel makes the
    // switches read the kept state.
    for (SceneObject* mark : marks) mark->SetActive(false);
    panel->SetActive(true);
    for (SceneObject* mark : marks) EXPECT_TRUE(mark->activeSelf());

    // A second tap on the music switch turns its group back on and hides its mark.
    Press({640 + 100, 360});
    Release();
    EXPECT_TRUE(SoundSwitches::IsOn(StreamGroup::MUSIC));
    EXPECT_FALSE(marks[0]->activeSelf());
    EXPECT_FALSE(SoundSwitches::IsOn(StreamGroup::FX)) << "the other switch is untouched";
}

}  // namespace
}  // namespace dressup
