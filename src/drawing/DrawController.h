// DrawController: the drawing mode of a game scene. It colours the item the character put on
// last: the drawing button opens the pencil panel, a pencil tints the item, OK stores the look and
// cancel brings the stored one back. A top-bar button that leaves the mode (the house, the bin,
// the backgrounds) cancels it first, so no tried colour is left on the item unstored.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "ui/ButtonColor.h"

class ButtonBase;
class ButtonDraw;
class ButtonDrawOK;
class ButtonDrawCancel;
class DrawableItem;

class DrawController : public dressup::Component {
public:
    // Every active pencil of the scene, found on creation.
    std::vector<dressup::Ref<ButtonColor>> list_ButtonColor;

    template <class V> void Fields(V& v) { v("list_ButtonColor", list_ButtonColor); }
    // Dumps only: whether the mode is open (it listens to the buttons that leave it then).
    template <class V> void State(V& v) { v("drawing", !topBar_.empty()); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The character's last worn item when it is drawable; none otherwise.
    DrawableItem* LastDrawableItem() const;
    void DeactivateAllPencils();
    void ShowItemsHideColors();
    void Cancel();
    // Listening to the buttons that leave the mode while it is open.
    void ListenToTopBar();
    void StopListeningToTopBar();

    void ButtonDraw_OnDrawBegin(ButtonDraw* button);
    void ButtonColor_OnColorSelected(dressup::Color color, ButtonColor* pencil);
    void ButtonDrawOK_OnDrawOK(ButtonDrawOK* button);
    void ButtonDrawCancel_OnDrawCancel(ButtonDrawCancel* button);

    std::vector<std::pair<dressup::Ref<ButtonBase>, int>> topBar_;
};
