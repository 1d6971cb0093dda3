/*
 * Passes a paid press on as a request for one clothing slot, and separately polls the registered
 * panels after each frame to pick the button's picture. The picture therefore follows the panel
 * itself, whichever way it was opened or closed.
 */
#include "ui/ButtonDecTypeSelect.h"

#include "platform/ui/UI.h"
#include "ui/PanelAlignController.h"
#include "ui/PricedButton.h"

using namespace dressup;

namespace {
// The slot's panel is out, or on its way out.
bool IsPanelOpen(DecType type) {
    PanelAlignController* registry = PanelAlignController::instance.Get();
    if (!registry) return false;
    for (const Ref<PanelAlign>& panel : registry->list_Panels) {
        if (panel && panel->curDecType == type && panel->sceneObject().activeInHierarchy() && panel->IsOpen()) return true;
    }
    return false;
}
}  // namespace

void ButtonDecTypeSelect::OnCreate() {
    ButtonBase::OnCreate();
    // Taken before any highlight can replace it, so the button's own picture can be put back
    // later.
    if (UIImage* image = GetComponent<UIImage>()) spriteOff_ = image->sprite;
}

void ButtonDecTypeSelect::OnAfterFrame() {
    const bool open = IsPanelOpen(curDecType);
    if (open == isHighlighted) return;
    isHighlighted = open;
    UIImage* image = GetComponent<UIImage>();
    // Without spriteOn the picture stays, but isHighlighted has still changed.
    if (image && spriteOn) image->sprite = open ? spriteOn : spriteOff_;
}

void ButtonDecTypeSelect::OnButton() {
    ButtonBase::OnButton();
    if (IsButtonPurchased(*this, "ButtonDecTypeSelect")) OnButtonDecTypeSelect.Invoke(curDecType, this);
}
