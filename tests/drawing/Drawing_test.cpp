/*
 * Plays the colouring mode through clicks on a small dressing scene and checks what it leaves in
 * three places: the panels shown, the item's look and the item's JSON file. The fixture builds the
 * character, clothes, buttons and pencils but not the managers, so a test can dress the character
 * or store a colouring before StartScene sets the game going. Two colours are kept apart
 * throughout: drawableItemParams.color changes as soon as a pencil is chosen, while the picture's
 * renderer glides towards it. Hence the checks on the renderer come after a long Run, and those on
 * the params need none.
 */
#include <gtest/gtest.h>

#include <string>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "drawing/DrawController.h"
#include "drawing/DrawableItem.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "platform/scene/SceneManager.h"
#include "support/GameSceneSupport.h"
#include "ui/ButtonColor.h"
#include "ui/ButtonDraw.h"
#include "ui/ButtonDrawCancel.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonDrawOK.h"
#include "ui/ButtonShowBackgrounds.h"
#include "ui/ButtonTrash.h"

using namespace dressup;
using namespace dressup::test;

namespace {

const Color kRed = Color::FromBytes(0xE5, 0x48, 0x4D);
const Color kBlue = Color::FromBytes(0x3D, 0x6F, 0xD9);
// Each point serves both to place a button and to click it, so a moved button is still hit. The
// gaps of 200 keep the pencils, 60 wide, clear of one another.
constexpr Vector2 kDrawAt{-300, 250}, kOkAt{-100, 250}, kCancelAt{100, 250}, kRedAt{-300, -250}, kBlueAt{-100, -250};

class DrawingTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The character starts with empty slots and an empty list_decorItem; what is worn is up to
        // each test, through Wear.
        character = &MakeCharacter("Character1", {{DecType::Body, {3, -2}}, {DecType::BodyDress, {3, 0}}, {DecType::Head, {3, 2}}});
        dress = &MakeDrawable("BodyDress_1", DecType::BodyDress, {-4, 0});
        hat = &MakeDecor("Head_1", DecType::Head, {-4, 2});
        menuItems = &MakePanel("MenuItems");
        colors = &MakePanel("Colors");
        MakePanel("MainPanel", DecType::NONE, true);
        draw = &MakeButton<ButtonDraw>("ButtonDraw", kDrawAt);
        drawPrice = &draw->sceneObject().AddComponent<ChargeableUI>();
        // Unlocked from the start, so a click opens the mode without coins. The locked-button test
        // turns this off before the managers are made.
        drawPrice->isPurchasedByDefault = true;
        MakeButton<ButtonDrawOK>("ButtonDrawOK", kOkAt);
        MakeButton<ButtonDrawCancel>("ButtonDrawCancel", kCancelAt);
        red = &MakePencil("Pencil_Red", kRed, kRedAt);
        blue = &MakePencil("Pencil_Blue", kBlue, kBlueAt);
    }
    // The managers last, as in the scenes.
    void StartScene() {
        // Call this once per test, after the clothes and files are prepared. Tests that loop over
        // cases guard the call with GameController::instance, because the managers live on from
        // one case to the next.
        SceneObject& o = engine().CreateObject("GameController");
        o.AddComponent<ProgressController>();
        o.AddComponent<PanelAlignController>();
        o.AddComponent<DrawController>();
        o.AddComponent<GameController>();
        Run(15);
        // The level shows the item panel; the drawing mode starts from there.
        EXPECT_TRUE(Shown(*menuItems));
    }
    // A colourable item: "Img" shown, "ImgEditable" hidden, as the scenes build them.
    DrawableItem& MakeDrawable(const std::string& name, DecType type, Vector2 at) {
        // The item has no stored look of its own here: a colouring counts only if its file was
        // saved beforehand under the same name.
        DecorItem& d = MakeDecor(name, type, at);
        engine().CreateObject("Img", &d.transform()).AddComponent<SpriteRenderer>();
        SceneObject& editable = engine().CreateObject("ImgEditable", &d.transform());
        editable.AddComponent<SpriteRenderer>().sortingOrder = 1;
        editable.SetActive(false);
        // Added last, so both children can already be found by name when the component starts.
        return d.sceneObject().AddComponent<DrawableItem>();
    }
    // The pencil is built in the loading state and woken by ActivateLoaded at the end. The colour
    // has to be set before that, because waking is when the pencil tints its images; set later, it
    // would leave them untinted.
    ButtonColor& MakePencil(const std::string& name, Color colour, Vector2 at) {
        SceneObject& o = engine().CreateObjectForLoading(name, &canvasObj->transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {60, 150};
        rt.anchoredPosition = at;
        o.AddComponent<UIImage>();
        o.AddComponent<UIButton>();
        o.AddComponent<Animator>().controller = Resources::Load<AnimatorController>("Animations/PencilShow");
        SceneObject& body = engine().CreateObjectForLoading("PencilBody", &o.transform());
        // Two images differing in the end of their names: the one ending in "_Drawable" takes the
        // pencil's colour, the "_Wood" one must stay white.
        engine().CreateObjectForLoading(name + "_Drawable", &body.transform()).AddComponent<UIImage>();
        engine().CreateObjectForLoading(name + "_Wood", &body.transform()).AddComponent<UIImage>();
        ButtonColor& pencil = o.AddComponent<ButtonColor>();
        pencil.color = colour;
        engine().ActivateLoaded(o);
        return pencil;
    }
    // Puts the item straight into the worn list, with no drag and no slot. Order matters: the
    // drawing mode looks at the last entry.
    void Wear(DecorItem& item) { character->list_decorItem.emplace_back(&item); }
    void Wear(DrawableItem& item) { Wear(*item.GetComponent<DecorItem>()); }
    // Reads the animator's flag, which tells where the pencil is headed, not whether the movement
    // has finished.
    static bool Raised(const ButtonColor& p) { return p.GetComponent<Animator>()->GetBool("show"); }
    // The child must exist, as the result of FindChild is used unchecked. activeSelf is the
    // child's own switch, whatever its parents' state.
    static bool Active(const DrawableItem& item, const std::string& child) {
        return item.sceneObject().FindChild(child)->activeSelf();
    }
    // The renderer's colour is the one on screen, which may still be gliding when the params
    // already hold the final one.
    static SpriteRenderer& Editable(const DrawableItem& item) {
        return *item.sceneObject().FindChild("ImgEditable")->GetComponent<SpriteRenderer>();
    }
    // The folder follows the scene active at the moment of the call, and the type folder is fixed,
    // so this fits BodyDress items alone. In Game_Character1, "BodyDress_1" gives
    // Game_Character1/BodyDress/BodyDress_1.json under the temporary folder.
    std::string FileOf(const std::string& item) const {
        return tempDir().string() + "/" + SceneManager::ActiveSceneName() + "/BodyDress/" + item + ".json";
    }

    Character* character = nullptr;
    // Not owned: the scene holds the objects. After Destroy this pointer must be set anew before
    // it is used again.
    DrawableItem* dress = nullptr;
    DecorItem* hat = nullptr;
    PanelAlign *menuItems = nullptr, *colors = nullptr;
    ButtonDraw* draw = nullptr;
    ChargeableUI* drawPrice = nullptr;
    ButtonColor *red = nullptr, *blue = nullptr;
};

TEST_F(DrawingTest, PencilsWearTheirColourOnTheirDrawableImagesOnly) {
    // ASSERT, since the next lines index the list. Neither StartScene nor Run is called: the tint
    // must be there from waking alone.
    ASSERT_EQ(red->list_imagePencil.size(), 1u);
    EXPECT_EQ(red->list_imagePencil[0]->name(), "Pencil_Red_Drawable");
    EXPECT_EQ(red->list_imagePencil[0]->color, kRed);
    EXPECT_EQ(red->sceneObject().FindChild("Pencil_Red_Wood")->GetComponent<UIImage>()->color, Color::White());
}

TEST_F(DrawingTest, TheDrawingButtonShowsTheColourableImageAndThePencilsLowered) {
    Wear(*dress);
    StartScene();
    // Red is switched on first, so finding it lowered after the click does not rest on an
    // untouched pencil.
    red->SetEnabled(true);
    ClickScreen(kDrawAt);
    EXPECT_TRUE(Shown(*colors));
    EXPECT_FALSE(Shown(*menuItems));
    EXPECT_TRUE(Active(*dress, "ImgEditable"));
    EXPECT_FALSE(Active(*dress, "Img"));
    EXPECT_FALSE(Raised(*red));
    EXPECT_FALSE(Raised(*blue));

    ClickScreen(kBlueAt);
    EXPECT_TRUE(Raised(*blue));
    EXPECT_FALSE(Raised(*red));
    EXPECT_EQ(dress->drawableItemParams.color, kBlue);
}

TEST_F(DrawingTest, OkStoresTheChosenColourWhileTheImageStillGlidesAndTheItemWearsItAgainWhenMadeAnew) {
    Wear(*dress);
    StartScene();
    ClickScreen(kDrawAt);
    ClickScreen(kBlueAt);
    // Long enough for the glide to begin, too short for it to end. Red falls from 1 towards 0x3D /
    // 255, about 0.239, and the sample must still be above 0.289 for the test to prove that the
    // file did not get the colour on screen.
    Run(20);
    const float shownAtOk = Editable(*dress).color.r;
    ClickScreen(kOkAt);
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_FALSE(Shown(*colors));
    ASSERT_TRUE(Files::FileExists(FileOf("BodyDress_1")));
    const auto stored = JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1"));
    EXPECT_EQ(stored.activeObjName, "ImgEditable");
    // The image was still on its way from white at the press; the file has the pencil's colour.
    EXPECT_GT(shownAtOk, kBlue.r + 0.05f);
    EXPECT_EQ(stored.color, kBlue);
    // The glide goes on to it: the screen ends showing what the next visit will.
    Run(600);
    EXPECT_NEAR(Editable(*dress).color.r, kBlue.r, 1e-3f);
    EXPECT_NEAR(Editable(*dress).color.b, kBlue.b, 1e-3f);

    // Entering the scene again: the same item made anew puts the stored look on.
    Destroy(dress->sceneObject());
    // One step with the old item gone before another of the same name is made; the next Run(1)
    // lets the new one start and read its file.
    Run(1);
    DrawableItem& again = MakeDrawable("BodyDress_1", DecType::BodyDress, {-4, 0});
    Run(1);
    EXPECT_TRUE(Active(again, "ImgEditable"));
    EXPECT_FALSE(Active(again, "Img"));
    EXPECT_EQ(again.drawableItemParams.color, kBlue);
    Run(600);
    EXPECT_NEAR(Editable(again).color.r, kBlue.r, 1e-3f);
    EXPECT_NEAR(Editable(again).color.g, kBlue.g, 1e-3f);
    EXPECT_NEAR(Editable(again).color.b, kBlue.b, 1e-3f);
}

// OK pressed soon after the item is shown, while its picture still fades in from white: the
// stored colour is the one chosen, however often the child does it.
TEST_F(DrawingTest, AQuickOkKeepsTheChosenColourExactly) {
    // Close to kBlue but not on whole bytes: 0.240 * 255 is 61.2. A trip through bytes would give
    // 61 / 255, about 0.2392, which the tolerance below lets pass.
    const Color storedBlue{0.240f, 0.436f, 0.851f, 1};
    struct Case {
        const char* what;
        bool stored;           // a colouring on file before the scene opens
        ButtonColor* pencil;   // chosen before OK, or none
        Color want;
    };
    const Case cases[] = {
        {"draw, OK: the stored colour", true, nullptr, storedBlue},
        {"draw, red, OK at once: red", true, red, kRed},
        {"never stored, draw, OK: the image's own colour", false, nullptr, Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case stored. The file, if wanted, is written before the item is
        // made, since the item takes its look from it on starting.
        Files::RemoveFile(FileOf("BodyDress_1"));
        if (c.stored) {
            ASSERT_TRUE(JsonData::Save(FileOf("BodyDress_1"), DrawableItemParams{"ImgEditable", storedBlue}));
        }
        if (dress) Destroy(dress->sceneObject());
        Run(1);
        dress = &MakeDrawable("BodyDress_1", DecType::BodyDress, {-4, 0});
        // The list would otherwise still hold the item just destroyed.
        character->list_decorItem.clear();
        Wear(*dress);
        if (!GameController::instance) StartScene();
        Run(1);
        // Each round opens on what the round before stored, so a small drift towards white would
        // add up and show.
        for (int round = 0; round < 3; ++round) {
            ClickScreen(kDrawAt);
            if (c.pencil) ClickScreen(c.pencil == red ? kRedAt : kBlueAt);
            ClickScreen(kOkAt);
            const auto file = JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1"));
            EXPECT_EQ(file.activeObjName, "ImgEditable");
            // One byte step, about 0.0039, is allowed per channel. A fade caught 1% short of its
            // end would store a red of 0.240 + 0.76 * 0.01 = 0.2476 and fail by 0.0076.
            for (float got : {file.color.r - c.want.r, file.color.g - c.want.g, file.color.b - c.want.b})
                EXPECT_LE(std::fabs(got), 1.0f / 255) << "round " << round;
        }
    }
}

// A top-bar button that leaves the drawing mode (here the background panel's) acts as cancel
// first: the tried colour is not left on the item, and nothing is stored. One that leaves the
// mode open beneath it (the camera, the coin offer) changes nothing of it.
TEST_F(DrawingTest, ATopBarButtonThatLeavesTheDrawingModeCancelsItFirst) {
    constexpr Vector2 kShowBackgroundsAt{300, 250}, kOtherAt{400, 250};
    MakeButton<ButtonShowBackgrounds>("ButtonShowBackgrounds", kShowBackgroundsAt);
    MakeButton<ButtonBase>("ButtonPhoto", kOtherAt);
    PanelAlign& backgrounds = MakePanel("Backrounds");
    const Color storedBlue{0.240f, 0.436f, 0.851f, 1};
    // Saved before the managers exist, so this is the look that cancelling has to return to.
    ASSERT_TRUE(JsonData::Save(FileOf("BodyDress_1"), DrawableItemParams{"ImgEditable", storedBlue}));
    Wear(*dress);
    StartScene();
    // Lets the glide to the stored blue finish, so the mode opens on a settled picture.
    Run(600);
    ClickScreen(kDrawAt);
    ClickScreen(kRedAt);
    ClickScreen(kOtherAt);
    EXPECT_TRUE(Shown(*colors));
    EXPECT_EQ(dress->drawableItemParams.color, kRed);
    Run(20);
    ClickScreen(kShowBackgroundsAt);
    EXPECT_FALSE(Shown(*colors));
    EXPECT_TRUE(Shown(backgrounds)) << "the button still does its own work";
    // The params are back at once; the renderer needs the Run that follows to glide back from red.
    EXPECT_EQ(dress->drawableItemParams.color, storedBlue);
    Run(600);
    EXPECT_NEAR(Editable(*dress).color.r, storedBlue.r, 1e-3f);
    EXPECT_EQ(JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1")).color, storedBlue);

    // Outside the mode the button is only itself; pencils and OK in the mode are not top-bar ones.
    ClickScreen(kDrawAt);
    ClickScreen(kRedAt);
    ClickScreen(kOkAt);
    ClickScreen(kShowBackgroundsAt);
    // Red is the stored look from here on, so red, not storedBlue, is what the bin below must
    // bring back.
    EXPECT_EQ(dress->drawableItemParams.color, kRed);
    EXPECT_EQ(JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1")).color, kRed);

    // The bin: the item goes home in its stored look.
    constexpr Vector2 kTrashAt{500, 250};
    MakeButton<ButtonTrash>("ButtonTrash", kTrashAt);
    ClickScreen(kDrawAt);
    ClickScreen(kBlueAt);
    ClickScreen(kTrashAt);
    EXPECT_FALSE(Shown(*colors));
    EXPECT_TRUE(character->list_decorItem.empty());
    EXPECT_EQ(dress->drawableItemParams.color, kRed);
    EXPECT_EQ(JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1")).color, kRed);
}

// In its strip an item shows its interface image: that image takes the stored look too.
TEST_F(DrawingTest, TheStripImageShowsTheStoredColouring) {
    const Sprite* plain = Resources::Load<Sprite>("Sprites/Items/Character1/Body/Body_1");
    const Sprite* colourable = Resources::Load<Sprite>("Sprites/Items/Character1/Body/Body_1_Editable");
    // Both must load: with two null sprites the comparisons below would pass without proving
    // anything.
    ASSERT_TRUE(plain && colourable);
    const Color storedBlue{0.240f, 0.436f, 0.851f, 1};
    ASSERT_TRUE(JsonData::Save(FileOf("BodyDress_2"), DrawableItemParams{"ImgEditable", storedBlue}));
    struct Case {
        const char* name;
        bool stored;
    };
    for (const Case c : {Case{"BodyDress_2", true}, Case{"BodyDress_3", false}}) {
        SCOPED_TRACE(c.name);
        DecorItem& d = MakeDecor(c.name, DecType::BodyDress, {-2, 0});
        // Built by hand rather than with MakeDrawable, because the strip image and the sprites
        // have to be in place before DrawableItem is added.
        UIImage& strip = d.sceneObject().AddComponent<UIImage>();
        strip.sprite = plain;
        engine().CreateObject("Img", &d.transform()).AddComponent<SpriteRenderer>().sprite = plain;
        SceneObject& editable = engine().CreateObject("ImgEditable", &d.transform());
        editable.AddComponent<SpriteRenderer>().sprite = colourable;
        editable.SetActive(false);
        d.sceneObject().AddComponent<DrawableItem>();
        Run(1);
        // The strip image is compared exactly after a single step: it takes sprite and colour
        // without a glide. With no file it keeps its plain sprite and white.
        EXPECT_EQ(strip.sprite, c.stored ? colourable : plain);
        EXPECT_EQ(strip.color, c.stored ? storedBlue : Color::White());
    }
}

// On the map the copies are made in the scene "Map": their character names the game scene whose
// colourings they wear.
TEST_F(DrawingTest, AMapCharactersItemWearsItsGameScenesColouring) {
    // Saved while the game scene is still active; after the switch FileOf would point into the
    // folder of "Map".
    ASSERT_TRUE(JsonData::Save(FileOf("BodyDress_2"), DrawableItemParams{"ImgEditable", kRed}));
    engine().ReplaceActiveScene("Map");
    Character& onMap = MakeCharacter("Character1", {{DecType::BodyDress, {3, 0}}});
    onMap.gameScene = "Game_Character1";
    DrawableItem& copy = MakeDrawable("BodyDress_2", DecType::BodyDress, {-4, 0});
    // Hung under the character before the first Run, so the item can find its character's
    // gameScene when it looks for its file.
    copy.transform().SetParent(&onMap.sceneObject().FindChild("Slot_BodyDress")->transform(), false);
    Run(600);
    // path() carries no extension, whereas FileOf adds ".json"; both mean the file saved above.
    EXPECT_EQ(copy.path(), tempDir().string() + "/Game_Character1/BodyDress/BodyDress_2");
    EXPECT_TRUE(Active(copy, "ImgEditable"));
    EXPECT_NEAR(Editable(copy).color.r, kRed.r, 1e-3f);
    EXPECT_NEAR(Editable(copy).color.g, kRed.g, 1e-3f);
}

TEST_F(DrawingTest, CancelOnANeverStoredItemBringsThePlainImageBackAndWritesNothing) {
    Wear(*dress);
    StartScene();
    ClickScreen(kDrawAt);
    ClickScreen(kRedAt);
    // Cancels in mid-glide, with the editable image part of the way to red.
    Run(10);
    ClickScreen(kCancelAt);
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_FALSE(Shown(*colors));
    EXPECT_TRUE(Active(*dress, "Img"));
    EXPECT_FALSE(Active(*dress, "ImgEditable"));
    EXPECT_EQ(dress->drawableItemParams.activeObjName, "Img");
    // A missing file is what marks an item as never coloured, so cancel must not create one, not
    // even with the plain look.
    EXPECT_FALSE(Files::FileExists(FileOf("BodyDress_1")));
}

TEST_F(DrawingTest, WithoutADrawableLastItemTheModeDoesNotOpen) {
    struct Case {
        const char* what;
        bool wearHat;
    };
    for (const Case c : {Case{"nothing worn", false}, Case{"a hat worn last", true}}) {
        SCOPED_TRACE(c.what);
        Wear(*dress);
        // The worn list is then dress, hat: the dress can be coloured, but the hat is last and has
        // no DrawableItem, so the mode stays shut. The other case empties the list again.
        if (c.wearHat) Wear(*hat);
        else character->list_decorItem.clear();
        if (!GameController::instance) StartScene();
        ClickScreen(kDrawAt);
        EXPECT_TRUE(Shown(*menuItems));
        EXPECT_FALSE(Shown(*colors));
        // With the mode shut, clicks where the pencil and OK lie must neither colour the dress nor
        // write its file.
        ClickScreen(kRedAt);
        ClickScreen(kOkAt);
        EXPECT_FALSE(Active(*dress, "ImgEditable"));
        EXPECT_FALSE(Files::FileExists(FileOf("BodyDress_1")));
    }
    // Checked once after both cases, so it does not tell which of them logged the line.
    EXPECT_TRUE(Log::Contains("НЕТ НИКАКИХ ШМОТОК"));
}

TEST_F(DrawingTest, ALockedDrawingButtonDoesNotOpenTheMode) {
    // Lock and price are set before StartScene, so the button is already locked when the game
    // starts. The click must then leave the item panel and the dress as they were.
    drawPrice->isPurchasedByDefault = false;
    drawPrice->price = 20;
    Wear(*dress);
    StartScene();
    ClickScreen(kDrawAt);
    EXPECT_FALSE(Shown(*colors));
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_FALSE(Active(*dress, "ImgEditable"));
}

}  // namespace
