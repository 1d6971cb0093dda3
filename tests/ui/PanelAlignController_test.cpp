/*
 * Checks how PanelAlignController finds panels by slot or by name and passes show and hide on to
 * them. The fixture supplies a generated panel_Appear.wav, the audio controller, a camera and a UI
 * parent. Panels that a test wants listed are made before the controller, which takes its list
 * once, when it is created. Outcomes are read from panel states, the number of appear sounds and
 * the error log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "audio/AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/PanelAlignController.h"

namespace dressup {
namespace {

using PState = PanelAlign::PanelState;

class RegistryTest : public test::UiTest {
public:
    void SetUp() override {
        UiTest::SetUp();
        const auto folder = tempDir() / "assets" / "Resources" / "Sounds" / "NonLanguage";
        std::filesystem::create_directories(folder);
        const std::vector<unsigned char> wav = test::ToneWav(0.2);
        std::ofstream(folder / "panel_Appear.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        Resources::SetAssetsFolder((tempDir() / "assets").string());
        AudioController::CreateAtStartup();
        engine().CreateObject("Main Camera").AddComponent<Camera>().transform().SetPosition({0, 0, -10});
        ui = &engine().CreateObject("UI").transform();
    }

    PanelAlign& MakePanel(const std::string& name, DecType slot, bool neverHide = false) {
        PanelAlign& p = engine().CreateObject(name, ui).AddComponent<PanelAlign>();
        p.curDecType = slot;
        p.isNeverHide = neverHide;
        // Sets the starting state by hand, so a change to show or hide comes from a call made in
        // the test.
        p.currentPanelState = PState::hiddenNow;
        return p;
    }
    int AppearSounds() const {
        int n = 0;
        // Adds 1 for each clip entry with that name; the null check on the left keeps empty
        // entries from being dereferenced.
        for (const auto& r : AudioController::list_CurClips) n += r && r->aus->clip->name == "panel_Appear";
        return n;
    }

    Transform* ui = nullptr;
};

TEST_F(RegistryTest, FindsPanelsBySlotAndByNameShowingTheFirstAndHidingEvery) {
    PanelAlign& hair = MakePanel("Panel_Hair", DecType::Hair);
    PanelAlign& hair2 = MakePanel("Panel_Hair_Extra", DecType::Hair);
    PanelAlign& menu = MakePanel("MenuItems", DecType::NONE);
    PanelAlign& main = MakePanel("MainPanel", DecType::NONE, true);
    PanelAlign& colors = MakePanel("Colors", DecType::NONE);
    PanelAlignController& reg = engine().CreateObject("GameController").AddComponent<PanelAlignController>();
    ASSERT_EQ(PanelAlignController::instance.Get(), &reg);
    ASSERT_EQ(reg.list_Panels.size(), 5u);
    Run(1);

    reg.ShowPanel(DecType::Hair);
    // No frame has run since the call, so the panel is at show, set going but not yet at shownNow.
    EXPECT_EQ(hair.currentPanelState, PState::show);
    EXPECT_EQ(hair2.currentPanelState, PState::hiddenNow) << "only the first panel of the slot is shown";
    EXPECT_EQ(AppearSounds(), 1);
    reg.ShowPanel(DecType::Hair);
    EXPECT_EQ(AppearSounds(), 2) << "the sound plays on every call, shown or not";

    reg.ShowPanel("Colors");
    EXPECT_EQ(colors.currentPanelState, PState::show);
    EXPECT_EQ(AppearSounds(), 2) << "showing by name is silent";

    // Shown directly on the panel, past the controller, so that both hair panels are on show and
    // the hide by slot has two to reach.
    hair2.ShowPanel();
    reg.HidePanel(DecType::Hair);
    EXPECT_EQ(hair.currentPanelState, PState::hide);
    EXPECT_EQ(hair2.currentPanelState, PState::hide) << "hiding by slot hides every match";

    reg.ShowPanel(DecType::Neck);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с типом Neck не найдена!"), 1);
    EXPECT_EQ(AppearSounds(), 2) << "no panel, no sound";
    reg.ShowPanel("Backrounds");
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с именем Backrounds не найдена!"), 1);
    const int errors = Log::Count(LogLevel::Error, "");
    reg.HidePanel("Backrounds");
    reg.HidePanel(DecType::Neck);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), errors) << "hides that match nothing say nothing";

    // These four are put back to show, since only from there does a panel's state tell whether a
    // hide reached it or passed it over.
    for (PanelAlign* p : {&hair, &menu, &main, &colors}) p->ShowPanel();
    reg.HideAllPanels({"MenuItems"});
    EXPECT_EQ(menu.currentPanelState, PState::show) << "excepted by name";
    EXPECT_EQ(main.currentPanelState, PState::show) << "never hides";
    EXPECT_EQ(hair.currentPanelState, PState::hide);
    EXPECT_EQ(colors.currentPanelState, PState::hide);
    reg.HideAllPanels();
    EXPECT_EQ(menu.currentPanelState, PState::hide);
    EXPECT_EQ(main.currentPanelState, PState::show);
    reg.HidePanel("MainPanel");
    EXPECT_EQ(main.currentPanelState, PState::hide) << "hiding by name reaches never-hiding panels";
}

TEST_F(RegistryTest, TheListIsTakenOnceAtCreation) {
    PanelAlign& off = MakePanel("Panel_Body", DecType::Body);
    // Inactive at the moment the controller is created, so it is left out of the list, and
    // switching it on afterwards does not add it.
    off.sceneObject().SetActive(false);
    PanelAlignController& reg = engine().CreateObject("GameController").AddComponent<PanelAlignController>();
    PanelAlign& late = MakePanel("Panel_Foot", DecType::Foot);
    off.sceneObject().SetActive(true);
    Run(1);
    EXPECT_TRUE(reg.list_Panels.empty());
    reg.ShowPanel(DecType::Body);
    reg.ShowPanel("Panel_Foot");
    EXPECT_EQ(off.currentPanelState, PState::hiddenNow);
    EXPECT_EQ(late.currentPanelState, PState::hiddenNow);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с типом Body не найдена!"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с именем Panel_Foot не найдена!"), 1);

    // A destroyed panel drops out of every operation.
    PanelAlign& hair = MakePanel("Panel_Hair", DecType::Hair);
    PanelAlignController& reg2 = engine().CreateObject("GameController2").AddComponent<PanelAlignController>();
    // The new controller lists what is active now: Panel_Body, Panel_Foot and Panel_Hair, hence 3.
    ASSERT_EQ(reg2.list_Panels.size(), 3u);
    Destroy(hair.sceneObject());
    Run(1);
    // The lookup passes over the destroyed panel and reports the slot as not found. HideAllPanels
    // then has to get past the same entry while it goes through the others.
    reg2.ShowPanel(DecType::Hair);
    reg2.HideAllPanels();
    EXPECT_EQ(Log::Count(LogLevel::Error, "Панель с типом Hair не найдена!"), 1);
}

}  // namespace
}  // namespace dressup
