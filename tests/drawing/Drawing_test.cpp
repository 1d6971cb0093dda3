/*
 * Takes the drawing mode from a click on its button to the colour file left on disk. The fixture
 * lays out a character, a colourable dress, a plain hat, panels, buttons and two pencils, and
 * StartScene then adds the controllers. Tests append items to the character's list with Wear,
 * where the last entry decides whether the mode opens, and then click fixed screen points. Results
 * are read from the panels, the dress's two image children, the pencils' animator flags and the
 * JSON file. Whatever must hold at start-up, such as a price, is set before StartScene.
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
#include "ui/ButtonDrawOK.h"

using namespace dressup;
using namespace dressup::test;

namespace {

const Color kRed = Color::FromBytes(0xE5, 0x48, 0x4D);
// The red channel is 0x3D = 61 of 255, about 0.24. That is far enough from white's 1 for the tests
// to tell a half-finished fade from either end.
const Color kBlue = Color::FromBytes(0x3D, 0x6F, 0xD9);
constexpr Vector2 kDrawAt{-300, 250}, kOkAt{-100, 250}, kCancelAt{100, 250}, kRedAt{-300, -250}, kBlueAt{-100, -250};

class DrawingTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        character = &MakeCharacter("Character1", {{DecType::Body, {3, -2}}, {DecType::BodyDress, {3, 0}}, {DecType::Head, {3, 2}}});
        dress = &MakeDrawable("BodyDress_1", DecType::BodyDress, {-4, 0});
        // Has a DecorItem but no DrawableItem, so it serves as the worn item that cannot be
        // coloured.
        hat = &MakeDecor("Head_1", DecType::Head, {-4, 2});
        menuItems = &MakePanel("MenuItems");
        colors = &MakePanel("Colors");
        MakePanel("MainPanel", DecType::NONE, true);
        draw = &MakeButton<ButtonDraw>("ButtonDraw", kDrawAt);
        drawPrice = &draw->sceneObject().AddComponent<ChargeableUI>();
        drawPrice->isPurchasedByDefault = true;
        MakeButton<ButtonDrawOK>("ButtonDrawOK", kOkAt);
        MakeButton<ButtonDrawCancel>("ButtonDrawCancel", kCancelAt);
        red = &MakePencil("Pencil_Red", kRed, kRedAt);
        blue = &MakePencil("Pencil_Blue", kBlue, kBlueAt);
    }
    // The managers last, as in the scenes.
    void StartScene() {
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
        DecorItem& d = MakeDecor(name, type, at);
        engine().CreateObject("Img", &d.transform()).AddComponent<SpriteRenderer>();
        SceneObject& editable = engine().CreateObject("ImgEditable", &d.transform());
        editable.AddComponent<SpriteRenderer>().sortingOrder = 1;
        editable.SetActive(false);
        // Comes after both children, because on starting it may have to switch them to a stored
        // look; the test that makes the dress anew depends on this.
        return d.sceneObject().AddComponent<DrawableItem>();
    }
    ButtonColor& MakePencil(const std::string& name, Color colour, Vector2 at) {
        SceneObject& o = engine().CreateObjectForLoading(name, &canvasObj->transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.sizeDelta = {60, 150};
        rt.anchoredPosition = at;
        o.AddComponent<UIImage>();
        o.AddComponent<UIButton>();
        o.AddComponent<Animator>().controller = Resources::Load<AnimatorController>("Animations/PencilShow");
        SceneObject& body = engine().CreateObjectForLoading("PencilBody", &o.transform());
        engine().CreateObjectForLoading(name + "_Drawable", &body.transform()).AddComponent<UIImage>();
        engine().CreateObjectForLoading(name + "_Wood", &body.transform()).AddComponent<UIImage>();
        ButtonColor& pencil = o.AddComponent<ButtonColor>();
        pencil.color = colour;
        // The pencil is activated only now, with its colour set and its images in place. Started
        // earlier, ButtonColor could miss the image it has to tint.
        engine().ActivateLoaded(o);
        return pencil;
    }
    // Appends directly, without a drag and without a check for duplicates, so the item worn last
    // is the end of the list.
    void Wear(DecorItem& item) { character->list_decorItem.emplace_back(&item); }
    void Wear(DrawableItem& item) { Wear(*item.GetComponent<DecorItem>()); }
    // Reads the animator's flag, not the pose, so there is no need to wait for the animation to
    // play.
    static bool Raised(const ButtonColor& p) { return p.GetComponent<Animator>()->GetBool("show"); }
    static bool Active(const DrawableItem& item, const std::string& child) {
        return item.sceneObject().FindChild(child)->activeSelf();
    }
    static SpriteRenderer& Editable(const DrawableItem& item) {
        return *item.sceneObject().FindChild("ImgEditable")->GetComponent<SpriteRenderer>();
    }
    // The BodyDress folder is fixed, so this works only for items of that type. The active scene's
    // name is part of the path.
    std::string FileOf(const std::string& item) const {
        return tempDir().string() + "/" + SceneManager::ActiveSceneName() + "/BodyDress/" + item + ".json";
    }

    Character* character = nullptr;
    DrawableItem* dress = nullptr;
    DecorItem* hat = nullptr;
    PanelAlign *menuItems = nullptr, *colors = nullptr;
    ButtonDraw* draw = nullptr;
    ChargeableUI* drawPrice = nullptr;
    ButtonColor *red = nullptr, *blue = nullptr;
};

TEST_F(DrawingTest, PencilsWearTheirColourOnTheirDrawableImagesOnly) {
    ASSERT_EQ(red->list_imagePencil.size(), 1u);
    EXPECT_EQ(red->list_imagePencil[0]->name(), "Pencil_Red_Drawable");
    EXPECT_EQ(red->list_imagePencil[0]->color, kRed);
    EXPECT_EQ(red->sceneObject().FindChild("Pencil_Red_Wood")->GetComponent<UIImage>()->color, Color::White());
}

TEST_F(DrawingTest, TheDrawingButtonShowsTheColourableImageAndThePencilsLowered) {
    Wear(*dress);
    StartScene();
    // Switched on before the mode opens, so the lowered check below covers a change and not just
    // the starting state.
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
    // The item's parameters take the chosen colour at once, while the image is still fading
    // towards it.
    EXPECT_EQ(dress->drawableItemParams.color, kBlue);
}

TEST_F(DrawingTest, OkStoresTheColourReachedSoFarAndTheItemWearsItAgainWhenMadeAnew) {
    Wear(*dress);
    StartScene();
    ClickScreen(kDrawAt);
    ClickScreen(kBlueAt);
    // Long enough for the fade to leave white, too short for it to reach blue.
    Run(20);
    ClickScreen(kOkAt);
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_FALSE(Shown(*colors));
    ASSERT_TRUE(Files::FileExists(FileOf("BodyDress_1")));
    const auto stored = JsonData::LoadFile<DrawableItemParams>(FileOf("BodyDress_1"));
    EXPECT_EQ(stored.activeObjName, "ImgEditable");
    // Still on its way to blue: between white and blue, where the image was at the press.
    EXPECT_LT(stored.color.r, 1);
    // Puts the stored red above about 0.29, clear of the 0.24 that a finished fade would give.
    EXPECT_GT(stored.color.r, kBlue.r + 0.05f);
    EXPECT_LT(std::fabs(stored.color.r - Editable(*dress).color.r), 0.03f);
    // The fade stops at the stored colour: the screen shows what the next visit will.
    Run(120);
    // Had the fade run on during those 120 frames, red would be near 0.24 and no longer match the
    // stored value.
    EXPECT_NEAR(Editable(*dress).color.r, stored.color.r, 1e-3f);
    EXPECT_NEAR(Editable(*dress).color.g, stored.color.g, 1e-3f);

    // Entering the scene again: the same item made anew puts the stored look on.
    Destroy(dress->sceneObject());
    Run(1);
    DrawableItem& again = MakeDrawable("BodyDress_1", DecType::BodyDress, {-4, 0});
    Run(1);
    EXPECT_TRUE(Active(again, "ImgEditable"));
    EXPECT_FALSE(Active(again, "Img"));
    EXPECT_EQ(again.drawableItemParams.color, stored.color);
    // A long wait, to show that no fade starts later and pulls the restored colour away.
    Run(600);
    EXPECT_NEAR(Editable(again).color.r, stored.color.r, 1e-3f);
    EXPECT_NEAR(Editable(again).color.g, stored.color.g, 1e-3f);
    EXPECT_NEAR(Editable(again).color.b, stored.color.b, 1e-3f);
}

TEST_F(DrawingTest, CancelOnANeverStoredItemBringsThePlainImageBackAndWritesNothing) {
    Wear(*dress);
    StartScene();
    ClickScreen(kDrawAt);
    ClickScreen(kRedAt);
    Run(10);
    ClickScreen(kCancelAt);
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_FALSE(Shown(*colors));
    EXPECT_TRUE(Active(*dress, "Img"));
    EXPECT_FALSE(Active(*dress, "ImgEditable"));
    EXPECT_EQ(dress->drawableItemParams.activeObjName, "Img");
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
        // With the hat, the dress is still worn but no longer last. In the other case the list is
        // emptied, so the two passes cover a wrong last item and no item.
        if (c.wearHat) Wear(*hat);
        else character->list_decorItem.clear();
        // Both passes share one scene; the controllers are made in the first pass only, or there
        // would be two sets.
        if (!GameController::instance) StartScene();
        ClickScreen(kDrawAt);
        EXPECT_TRUE(Shown(*menuItems));
        EXPECT_FALSE(Shown(*colors));
        // With the mode closed, a pencil and OK must neither colour the dress nor write a file.
        ClickScreen(kRedAt);
        ClickScreen(kOkAt);
        EXPECT_FALSE(Active(*dress, "ImgEditable"));
        EXPECT_FALSE(Files::FileExists(FileOf("BodyDress_1")));
    }
    EXPECT_TRUE(Log::Contains("НЕТ НИКАКИХ ШМОТОК"));
}

TEST_F(DrawingTest, ALockedDrawingButtonDoesNotOpenTheMode) {
    // Changed before StartScene, so the button is already locked when the controllers start.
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
