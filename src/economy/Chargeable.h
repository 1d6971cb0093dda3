// Chargeable: a coin-priced item or feature button. It shows its price on a coin badge until it
// is bought, remembers the purchase in the preference store (key: active scene name followed by
// the object's name, so each game scene has its own flags) and asks to be bought when it is
// touched. The wallet decides: it calls SetPurchased or offers coins for a video.
#pragma once

#include <string>

#include "draggame/DragGame.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/scene/SceneManager.h"

class ButtonBase;
class ButtonPurchase;

class Chargeable : public dressup::Component {
public:
    using TryPurchaseEvent = dressup::Event<Chargeable*>;
    // A not-yet-purchased item asks to be bought.
    static inline TryPurchaseEvent OnTryPurchase;

    int price = 0;
    // Free: always counts as purchased.
    bool isPurchasedByDefault = false;
    // The coin badge (the object whose name contains "ImageCoin") and its button.
    dressup::Ref<dressup::SceneObject> _ImageCoin;
    dressup::Ref<ButtonPurchase> buttonPurchase;

    template <class V> void Fields(V& v) {
        v("price", price);
        v("isPurchasedByDefault", isPurchasedByDefault);
    }
    // Dumps only: all three are found on creation.
    template <class V> void State(V& v) {
        v("_ImageCoin", _ImageCoin);
        v("buttonPurchase", buttonPurchase);
        v("ownButton_", ownButton_);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void SetPriceText(const std::string& text) = 0;
    // Stores the purchase and hides the badge.
    virtual void SetPurchased();
    // Read again from the store every time.
    bool IsPurchased() const;
    // The preference key of the purchased flag in the active scene.
    std::string PurchasedKey() const;

private:
    void TryPurchase();
    void ButtonBase_OnButtonClick(ButtonBase& button);
    void DragGame_OnDragStartedOnePar(Quorvin::DragGame_Child* child);

    dressup::Ref<ButtonBase> ownButton_;
    static inline dressup::ResetHook resetChannel_{[] { OnTryPurchase.Clear(); }};
};
