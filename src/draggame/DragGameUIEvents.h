// DragGameUIEvents: an item resting in an interface panel shows its interface images; while it is
// dragged it shows its scene sprites instead, and after a wrong drop it switches back.
#pragma once

#include "platform/core/Component.h"

namespace Quorvin {

class DragGame_Child;
class DragGame_Parent;

class DragGameUIEvents : public dressup::Component {
public:
    template <class V> void Fields(V&) {}

    void OnEnable() override;
    void OnDisable() override;

    void ReturnImage(DragGame_Child* item);

private:
    void DragGame_OnDragStartedOnePar(DragGame_Child* item);
    void DragGame_OnDropWrongAndMoveBackCompleted(DragGame_Child* item);
    // Subscribed for the panels' sake; nothing to do on them yet.
    void DragGame_OnDropWrong(DragGame_Child*, DragGame_Parent*) {}
    void DragGame_OnDropWrongNoPar() {}
    void DragGame_OnDropWrongOnePar(DragGame_Child*) {}
};

}  // namespace Quorvin
