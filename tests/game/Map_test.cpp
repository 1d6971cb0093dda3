/*
 * Checks the map scene: play buttons with their level captions, the loader that brings in a game
 * scene behind a progress panel, and the saved outfits put on the map's characters. Background
 * loads are held, so a click leaves a pending operation whose scene name and activation flag can
 * be read, and whose progress the test moves by hand. Buttons and captions settle during a frame,
 * so the tests set up objects and saved values first, run a frame, then click or compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "game/MapButtonPlay.h"
#include "game/MapController.h"
#include "game/MapTextLevel.h"
#include "game/SceneLoader.h"
#include "localisation/TextTranslator.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "support/GameSceneSupport.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class MapTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        SceneManager::ReadBuildList();
        SceneManager::HoldBackgroundLoadsForTests(true);
        // The loading panel survives the switch, so the last caption can be read after it.
        SceneObject& loaderRoot = engine().CreateObject("LoaderRoot");
        engine().DontDestroyOnLoad(loaderRoot);
        panel = &engine().CreateObject("LoadingPanel", &loaderRoot.transform());
        bar = &engine().CreateObject("LoadingBar", &panel->transform()).AddComponent<UIImage>();
        bar->fillAmount = 0;
        caption = &engine().CreateObject("LoadingText", &panel->transform()).AddComponent<UIText>();
        panel->SetActive(false);
        // The object is created for loading and activated only after the panel, bar and caption
        // are assigned, so the loader never wakes with these fields still null.
        SceneObject& controllers = engine().CreateObjectForLoading("MapController", nullptr);
        loader = &controllers.AddComponent<SceneLoader>();
        loader->goPanelObj = panel;
        loader->LoadingBar = bar;
        loader->textPourcentage = caption;
        engine().ActivateLoaded(controllers);
    }
    // Builds a button with a plate below it and the caption text below the plate. CaptionOf
    // searches down this chain, and the plate test goes up from the text to its parent, so both
    // depend on this nesting.
    MapButtonPlay& MakePlay(const std::string& name, Scenes scene, int level, Vector2 at) {
        MapButtonPlay& b = MakeButton<MapButtonPlay>(name, at);
        b.targetScene = scene;
        b.targetLevel = level;
        SceneObject& plate = engine().CreateObject(name + "_Plate", &b.transform());
        SceneObject& text = engine().CreateObject(name + "_Text", &plate.transform());
        text.AddComponent<UIText>();
        text.AddComponent<MapTextLevel>();
        return b;
    }
    static std::string CaptionOf(const MapButtonPlay& b) {
        return b.GetComponentInChildren<MapTextLevel>()->text->text;
    }
    static std::string Loading(int percent) { return TextTranslator::Translate("loading") + std::to_string(percent) + "%"; }

    SceneObject* panel = nullptr;
    UIImage* bar = nullptr;
    UIText* caption = nullptr;
    SceneLoader* loader = nullptr;
};

TEST_F(MapTest, PlayButtonsOpenAtTheirLevelAndOthersNameTheLevelNeeded) {
    MapButtonPlay& open = MakePlay("Play_Character1", Scenes::Game_Character1, 0, {-200, 0});
    MapButtonPlay& locked = MakePlay("Play_Character2", Scenes::Game_Character2, 2, {200, 0});
    Run(1);
    EXPECT_EQ(CaptionOf(open), "");
    EXPECT_EQ(CaptionOf(locked), TextTranslator::Translate("need_Level") + " 2");
    // With an empty translation both sides of the caption check would be " 2" and still match, so
    // the word itself is checked too.
    EXPECT_FALSE(TextTranslator::Translate("need_Level").empty());

    ClickScreen({200, 0});
    EXPECT_TRUE(SceneManager::BackgroundLoads().empty());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН btn_1"), 1);  // its click, and nothing else

    ClickScreen({-200, 0});
    ASSERT_EQ(SceneManager::BackgroundLoads().size(), 1u);
    EXPECT_EQ(SceneManager::BackgroundLoads()[0]->sceneName(), "Game_Character1");
    // The pending load may not activate yet; the loader gives leave only once the progress reaches
    // 0.9.
    EXPECT_FALSE(SceneManager::BackgroundLoads()[0]->allowSceneActivation);
    EXPECT_TRUE(panel->activeSelf());
}

// The plate under a caption is drawn only while it names a level: an open button has none.
TEST_F(MapTest, ACaptionsPlateShowsOnlyWhileTheLevelIsNeeded) {
    struct Case { int reached; bool plateDrawn; };
    // The button needs level 2: reached levels 0 and 1 keep the caption and plate, while 2 and 5
    // clear both, so reaching the exact number is enough.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
        Prefs::SetInt("CurrentLevel", c.reached);
        MapButtonPlay& b = MakePlay("Play_" + std::to_string(c.reached), Scenes::Game_Character2, 2, {200, 0});
        MapTextLevel* caption = b.GetComponentInChildren<MapTextLevel>();
        caption->plate = &caption->transform().parent()->sceneObject().AddComponent<UIImage>();
        Run(1);
        EXPECT_EQ(caption->plate->enabled(), c.plateDrawn) << "level " << c.reached;
        EXPECT_EQ(caption->text->text.empty(), !c.plateDrawn) << "level " << c.reached;
        // Each case puts its button at the same spot, so the old one is destroyed and given a
        // frame to go before the next is made.
        Destroy(b.sceneObject());
        Run(1);
    }
}

TEST_F(MapTest, AReachedLevelOpensTheLockedButton) {
    Prefs::SetInt("CurrentLevel", 2);
    MapButtonPlay& b = MakePlay("Play_Character2", Scenes::Game_Character2, 2, {200, 0});
    Run(1);
    EXPECT_EQ(CaptionOf(b), "");
    ClickScreen({200, 0});
    ASSERT_EQ(SceneManager::BackgroundLoads().size(), 1u);
    EXPECT_EQ(SceneManager::BackgroundLoads()[0]->sceneName(), "Game_Character2");
}

TEST_F(MapTest, TheLoaderShowsItsProgressAndSwitchesAtNinetyPercent) {
    loader->LoadScene("Game_Character1");
    ASSERT_EQ(SceneManager::BackgroundLoads().size(), 1u);
    // Holding a shared pointer keeps the operation readable after the scene switch, for the isDone
    // check at the end.
    std::shared_ptr<AsyncOperation> op = SceneManager::BackgroundLoads()[0];
    EXPECT_TRUE(panel->activeSelf());

    op->SetProgressForTests(0.5f);
    Run(1);
    // The bar is scaled to the 0.9 at which the switch happens: 0.5 / 0.9 = 5/9, about 0.56. The
    // caption shows the plain 50 percent at this point, yet reads 100 at 0.9.
    EXPECT_NEAR(bar->fillAmount, 5.0f / 9, 1e-5f);
    EXPECT_EQ(caption->text, Loading(50));
    EXPECT_FALSE(op->allowSceneActivation);

    op->SetProgressForTests(0.9f);
    Run(1);
    EXPECT_EQ(caption->text, Loading(100));
    EXPECT_NEAR(bar->fillAmount, 1, 1e-5f);
    EXPECT_TRUE(op->allowSceneActivation);
    // Allowed on that frame, the new scene replaced the map at its end.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game_Character1");
    EXPECT_TRUE(op->isDone());
}

TEST_F(MapTest, ASecondPressDuringALoadStartsNoSecondLoad) {
    MakePlay("Play_Character1", Scenes::Game_Character1, 0, {-200, 0});
    // Also open at level 0, so its click below is refused because of the running load and not for
    // want of a level.
    MakePlay("Play_Character2", Scenes::Game_Character2, 0, {200, 0});
    Run(1);
    ClickScreen({-200, 0});
    ClickScreen({-200, 0});
    ClickScreen({200, 0});
    ASSERT_EQ(SceneManager::BackgroundLoads().size(), 1u);
    EXPECT_EQ(SceneManager::BackgroundLoads()[0]->sceneName(), "Game_Character1");
    EXPECT_TRUE(loader->isLoading());
    EXPECT_TRUE(Log::Contains("a load is already running"));
}

// A failed start must clear the loading state and hide the panel again; otherwise the second
// LoadScene would be turned away as already running.
TEST_F(MapTest, ALoadOfAnUnknownSceneLeavesTheMapUsable) {
    loader->LoadScene("NoSuchScene");
    Run(2);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(panel->activeSelf());
    loader->LoadScene("Game_Character2");
    EXPECT_TRUE(loader->isLoading());
}

TEST_F(MapTest, TheMapPutsEachCharactersSavedOutfitOn) {
    CharacterSavedParams saved;
    saved.list_Clothes.push_back({"BodyDress_2"});
    // The outfit is stored under the character's name before the controller exists, ready for it
    // to read.
    JsonData::Save(Files::Combine(Files::Combine(DataFolder::Path(), "Characters"), "Character1"), saved);
    Character& character = MakeCharacter("Character1", {{DecType::BodyDress, {0, 0}}});
    engine().CreateObject("MapController").AddComponent<MapController>();
    Run(1);
    // The test makes no item of this name itself, so finding it shows that the saved name alone
    // was enough. It hangs under the slot, whereas in the game scene a worn item's parent is the
    // character.
    SceneObject* dress = engine().FindObject("BodyDress_2");
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->transform().parent(), &character.sceneObject().FindChild("Slot_BodyDress")->transform());
}

}  // namespace
