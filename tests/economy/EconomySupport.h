// A game scene with the wallet, the ad manager on the simulated SDK, the rewarded-video panel,
// the balance caption and priced items with coin badges, in the language a test picks.
#pragma once

#include <string>

#include "economy/ButtonPurchase.h"
#include "economy/ChargeableCommonHolder.h"
#include "economy/ChargeableUI.h"
#include "economy/MoneyController.h"
#include "game/TextMoney.h"
#include "localisation/TextTranslator.h"
#include "platform/data/Prefs.h"
#include "platform/services/Ads.h"
#include "services/ManagerGoogle.h"
#include "support/GameSceneSupport.h"
#include "toolkit/DeveloperOption.h"
#include "ui/PanelRewardedVideo.h"

namespace dressup::test {

class EconomyTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Prefs::SetString("languageManual", "English");
        Ads::Settings s;
        s.appId = "ca-app-pub-0000000000000000~0000000000";
        s.bannerId = "ca-app-pub-0000000000000000/0000000001";
        s.interstitialId = "ca-app-pub-0000000000000000/0000000002";
        s.videoId = "ca-app-pub-0000000000000000/0000000003";
        s.testDeviceId = "0000000000000000000000000000ABCD";
        s.loadDelaySeconds = 0.1f;
        s.showSeconds = 0.5f;
        s.failLoads = failLoads;
        Ads::SetSettings(s);
        SceneObject& adsObj = engine().CreateObject("ManagerGoogle");
        ads = &adsObj.AddComponent<ManagerGoogle>();
        // As a run's start-up does.
        MoneyController::PayRewardsFromStartup();
        videoPanel = &MakeVideoPanel();
        SceneObject& caption = engine().CreateObject("MoneyLabel", &canvasObj->transform());
        caption.AddComponent<RectTransform>();
        caption.AddComponent<UIText>();
        money = &caption.AddComponent<TextMoney>();
    }
    void TearDown() override {
        DeveloperOption::Set(false);
        GameSceneTest::TearDown();
    }

    // The wallet and the price holder, made after the items as in the scenes.
    void MakeManagers() {
        // The holder lists the items active at this moment, so items made afterwards are missing
        // from its lowest price.
        SceneObject& o = engine().CreateObject("Managers");
        wallet = &o.AddComponent<MoneyController>();
        holder = &o.AddComponent<ChargeableCommonHolder>();
    }

    // A priced interface item with its coin badge ("ImageCoin_<name>", a purchase button) and
    // the "TextPrice" text on the badge.
    ChargeableUI& MakePriced(const std::string& name, int price, bool free = false, bool onCanvas = true) {
        // Everything is created for loading and woken by ActivateLoaded at the end, so the item
        // starts with its badge, button, text and price in place. Activating earlier would start
        // it half built.
        SceneObject& item = engine().CreateObjectForLoading(name, onCanvas ? &canvasObj->transform() : nullptr);
        item.AddComponent<RectTransform>();
        SceneObject& badge = engine().CreateObjectForLoading("ImageCoin_" + name, &item.transform());
        badge.AddComponent<RectTransform>();
        badge.AddComponent<UIImage>();
        badge.AddComponent<UIButton>();
        badge.AddComponent<ButtonPurchase>();
        SceneObject& text = engine().CreateObjectForLoading("TextPrice", &badge.transform());
        text.AddComponent<RectTransform>();
        text.AddComponent<UIText>();
        ChargeableUI& c = item.AddComponent<ChargeableUI>();
        c.price = price;
        c.isPurchasedByDefault = free;
        engine().ActivateLoaded(item);
        return c;
    }

    // Built in the same way: body and message text exist before the panel wakes and looks for
    // them.
    PanelRewardedVideo& MakeVideoPanel() {
        SceneObject& panel = engine().CreateObjectForLoading("PanelRewardedVideo", nullptr);
        SceneObject& body = engine().CreateObjectForLoading("PanelRewardedVideo_Obj", &panel.transform());
        engine().CreateObjectForLoading("TextMessage", &body.transform()).AddComponent<UIText>();
        PanelRewardedVideo& p = panel.AddComponent<PanelRewardedVideo>();
        engine().ActivateLoaded(panel);
        return p;
    }

    // False also while the panel has no body object, so a test can ask at any time after SetUp.
    bool OfferShown() const { return videoPanel->PanelObj && videoPanel->PanelObj->activeSelf(); }
    std::string OfferText() const { return videoPanel->_textMessage ? videoPanel->_textMessage->text : "<none>"; }
    // Goes through the badge's button, as a player would, and needs buttonPurchase to be set; the
    // tests run a frame before the first press.
    static void Press(Chargeable& c) { c.buttonPurchase->OnButton(); }

    // Every ad load fails (set before SetUp).
    bool failLoads = false;
    // Plain pointers to components the scene owns. The wallet and holder stay null until
    // MakeManagers.
    ManagerGoogle* ads = nullptr;
    PanelRewardedVideo* videoPanel = nullptr;
    TextMoney* money = nullptr;
    MoneyController* wallet = nullptr;
    ChargeableCommonHolder* holder = nullptr;
};

}  // namespace dressup::test
