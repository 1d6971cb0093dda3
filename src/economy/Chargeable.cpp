/*
 * Turns clicks and drag starts on a priced object into purchase requests and keeps its badge in
 * step with the stored flag. Creation finds the badge, enabling subscribes to its button, and
 * start shows the price or hides the badge. A request goes out on OnTryPurchase; the flag changes
 * only when a listener calls SetPurchased.
 */
#include "economy/Chargeable.h"

#include "economy/ButtonPurchase.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "ui/ButtonBase.h"

using namespace dressup;

void Chargeable::OnCreate() {
    sceneObject().WalkTree(true, [this](const SceneObject& o) {
        if (o.name.find("ImageCoin") != std::string::npos) {
            _ImageCoin = const_cast<SceneObject*>(&o);
            buttonPurchase = o.GetComponent<ButtonPurchase>();
        }
        // The walk goes on after a match, so with several matching names the last one visited is
        // the badge.
        return true;
    });
}

void Chargeable::OnStart() {
    if (IsPurchased()) {
        if (_ImageCoin) _ImageCoin->SetActive(false);
    } else {
        SetPriceText(std::to_string(price));
    }
}

void Chargeable::OnEnable() {
    ownButton_ = GetComponent<ButtonBase>();
    if (ownButton_) ownButton_->OnButtonClick.Add(this, &Chargeable::ButtonBase_OnButtonClick);
    if (buttonPurchase) buttonPurchase->OnButtonClick.Add(this, &Chargeable::ButtonBase_OnButtonClick);
    Quorvin::DragGame::OnDragStartedOnePar.Add(this, &Chargeable::DragGame_OnDragStartedOnePar);
}

void Chargeable::OnDisable() {
    // ownButton_ is the one found in OnEnable, so the handler leaves the same button it was added
    // to.
    if (ownButton_) ownButton_->OnButtonClick.Remove(this, &Chargeable::ButtonBase_OnButtonClick);
    if (buttonPurchase) buttonPurchase->OnButtonClick.Remove(this, &Chargeable::ButtonBase_OnButtonClick);
    Quorvin::DragGame::OnDragStartedOnePar.Remove(this, &Chargeable::DragGame_OnDragStartedOnePar);
}

// An object "Hat" in scene "Park" gives "ParkHat"; objects of the same name in one scene share one
// flag.
std::string Chargeable::PurchasedKey() const { return SceneManager::ActiveSceneName() + sceneObject().name; }

bool Chargeable::IsPurchased() const { return isPurchasedByDefault || Prefs::GetInt(PurchasedKey()) != 0; }

void Chargeable::SetPurchased() {
    Prefs::SetInt(PurchasedKey(), 1);
    if (_ImageCoin) _ImageCoin->SetActive(false);
}

void Chargeable::TryPurchase() {
    // Keeps an item already bought from being charged again.
    if (IsPurchased()) return;
    OnTryPurchase.Invoke(this);
}

void Chargeable::ButtonBase_OnButtonClick(ButtonBase&) { TryPurchase(); }

void Chargeable::DragGame_OnDragStartedOnePar(Quorvin::DragGame_Child* child) {
    // The drag event is shared by all items, so each one answers only for its own object.
    if (child && &child->sceneObject() == &sceneObject() && !IsPurchased()) TryPurchase();
}
