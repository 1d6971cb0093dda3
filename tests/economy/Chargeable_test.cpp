/*
 * Tests priced items: what the coin badge shows, which presses and drags become purchase attempts,
 * where the bought flag is kept and which price counts as the lowest. The fixture listens to the
 * static OnTryPurchase event and records item names, so attempts are counted apart from any
 * purchase. Most tests build their items, run a frame and then raise a press or drag by hand.
 * Tests that need the price holder call MakeManagers after their items exist, because the holder
 * collects what is active at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/ButtonAddMoney.h"
#include "economy/ChargeableGO.h"
#include "economy/EconomySupport.h"
#include "platform/render/Renderers.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class ChargeableTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        attempts = std::make_shared<std::vector<std::string>>();
        // The handler owns a share of the list, so the list lives as long as the handler, even if
        // that outlasts the fixture.
        Chargeable::OnTryPurchase.Add([a = attempts](Chargeable* c) { a->push_back(c->sceneObject().name); });
    }
    std::shared_ptr<std::vector<std::string>> attempts;
};

TEST_F(ChargeableTest, ALockedItemShowsItsPriceAndAFreeOneNeitherBadgeNorAttempt) {
    ChargeableUI& locked = MakePriced("Crown_2", 25);
    ChargeableUI& free = MakePriced("Bow_1", 40, true);
    Run(1);
    EXPECT_EQ(locked._TextPrice->text, "25");
    EXPECT_TRUE(locked._ImageCoin->activeSelf());
    EXPECT_FALSE(free._ImageCoin->activeSelf());
    EXPECT_TRUE(free.IsPurchased());
    // A default purchase comes from the item's own setting, so it leaves no key in the store.
    EXPECT_FALSE(Prefs::HasKey(free.PurchasedKey()));
    // Press calls OnButton directly, so the hidden badge does not stop it; the refusal has to come
    // from the purchase code.
    Press(free);
    EXPECT_TRUE(attempts->empty());
}

TEST_F(ChargeableTest, PressingTheBadgeAsksOnceAndNothingOnceBought) {
    ChargeableUI& crown = MakePriced("Crown_2", 25);
    Run(1);
    Press(crown);
    EXPECT_EQ(*attempts, std::vector<std::string>{"Crown_2"});
    crown.SetPurchased();
    Press(crown);
    EXPECT_EQ(attempts->size(), 1u);
}

TEST_F(ChargeableTest, AButtonOnTheItemItselfAsksToBuyIt) {
    SceneObject& o = engine().CreateObjectForLoading("ButtonDraw", &canvasObj->transform());
    o.AddComponent<RectTransform>();
    o.AddComponent<UIImage>();
    o.AddComponent<UIButton>();
    ButtonBase& button = o.AddComponent<ButtonBase>();
    o.AddComponent<ChargeableUI>().price = 5;
    // There is no badge here: the button sits on the same object as the item, and both are in
    // place before activation.
    engine().ActivateLoaded(o);
    Run(1);
    button.OnButton();
    EXPECT_EQ(*attempts, std::vector<std::string>{"ButtonDraw"});
}

TEST_F(ChargeableTest, DraggingALockedItemMakesOneAttemptAndOthersNone) {
    ChargeableUI& locked = MakePriced("Crown_2", 25);
    ChargeableUI& bought = MakePriced("Crown_3", 25);
    bought.SetPurchased();
    DragGame_Child& lockedChild = locked.sceneObject().AddComponent<DragGame_Child>();
    DragGame_Child& boughtChild = bought.sceneObject().AddComponent<DragGame_Child>();
    DragGame_Child& plain = MakeItem("Plain_1", {2, 0});
    Run(1);
    DragGame::OnDragStartedOnePar.Invoke(&lockedChild);
    DragGame::OnDragStartedOnePar.Invoke(&boughtChild);
    DragGame::OnDragStartedOnePar.Invoke(&plain);
    EXPECT_EQ(*attempts, std::vector<std::string>{"Crown_2"});
}

TEST_F(ChargeableTest, TheFlagIsKeptPerSceneName) {
    ChargeableUI& crown = MakePriced("Crown_2", 25);
    crown.SetPurchased();
    EXPECT_EQ(Prefs::GetInt("Game_Character1Crown_2"), 1);
    engine().ReplaceActiveScene("Game_Character2");
    // The key joins scene name and item name, so an item of the same name in another scene starts
    // out unbought.
    ChargeableUI& other = MakePriced("Crown_2", 25, false, false);
    EXPECT_EQ(other.PurchasedKey(), "Game_Character2Crown_2");
    EXPECT_FALSE(other.IsPurchased());
}

TEST_F(ChargeableTest, TheLowestPriceSkipsBoughtItemsAndIsZeroWhenAllAreBought) {
    ChargeableUI& a = MakePriced("A", 30);
    ChargeableUI& b = MakePriced("B", 10);
    ChargeableUI& c = MakePriced("C", 20);
    SceneObject& later = engine().CreateObject("Later");
    later.SetActive(false);
    later.AddComponent<ChargeableUI>().price = 1;
    MakeManagers();
    // Activated after the holder was made, so its price of 1 stays out of the list; counted, it
    // would make the lowest price 1 instead of 10.
    later.SetActive(true);
    EXPECT_EQ(holder->list_allChargeable.size(), 3u) << "only the items active when the holder was made";
    EXPECT_EQ(holder->GetLowestPrice(), 10);
    b.SetPurchased();
    EXPECT_EQ(holder->GetLowestPrice(), 20);
    a.SetPurchased();
    c.SetPurchased();
    EXPECT_EQ(holder->GetLowestPrice(), 0);
}

TEST_F(ChargeableTest, AWorldItemShowsItsPriceOnItsTextMesh) {
    SceneObject& item = engine().CreateObjectForLoading("Lamp", nullptr);
    SceneObject& badge = engine().CreateObjectForLoading("ImageCoin", &item.transform());
    TextMesh& mesh = engine().CreateObjectForLoading("TextPrice", &badge.transform()).AddComponent<TextMesh>();
    ChargeableGO& go = item.AddComponent<ChargeableGO>();
    go.price = 12;
    engine().ActivateLoaded(item);
    Run(1);
    EXPECT_EQ(mesh.text, "12");
    EXPECT_FALSE(go.buttonPurchase) << "a badge without a purchase button";
}

TEST_F(ChargeableTest, TheAddMoneyButtonOffersThreeTimesTheLowestPrice) {
    MakePriced("Crown_2", 30);
    MakePriced("Hat_3", 7);
    MakeManagers();
    ButtonAddMoney& add = MakeButton<ButtonAddMoney>("ButtonAddMoney", {0, 0});
    Run(1);
    add.OnButton();
    EXPECT_TRUE(OfferShown());
    // The cheaper item costs 7, so the offer is 3 * 7 = 21. The escape is a no-break space, which
    // keeps number and word on one line.
    EXPECT_EQ(OfferText(), "Watch a video and get 21\u00A0coins!");
    EXPECT_TRUE(attempts->empty());
    EXPECT_EQ(MoneyController::Money(), 0);
}

}  // namespace
