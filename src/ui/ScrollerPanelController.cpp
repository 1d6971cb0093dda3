/*
 * Decides whether a swipe over the interface scrolls the strip or lifts an item. OnCreate collects
 * the scroll views, takes the strip's direction from the first and marks the items; while the
 * component is enabled, Swipe's class-level channels drive its handlers. The four directions meet
 * in CrossOrAlong, which either freezes the views and passes the press to DragGame or unfreezes
 * them. A release unfreezes them too.
 */
#include "ui/ScrollerPanelController.h"

#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "ui/Swipe.h"

using namespace dressup;
using Quorvin::Swipe;

namespace {

// Components of a kind on `root` and its descendants that are active below it. Walked by the
// objects' own flags rather than by activeInHierarchy, which an activation sets parent by parent:
// while the panel itself is being activated its children do not count as active yet.
template <class T>
std::vector<T*> ActiveBelow(const SceneObject& root) {
    std::vector<T*> out;
    std::vector<const SceneObject*> stack{&root};
    // Depth-first walk with its own stack. The root is taken whatever its own flag says, while an
    // inactive child is skipped with its whole subtree.
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (T* c : o->GetComponents<T>()) out.push_back(c);
        const auto& kids = o->transform().children();
        // Pushed in reverse so that they pop in scene order. OnCreate relies on that order, since
        // the first scroll view found sets the direction.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if ((*it)->sceneObject().activeSelf()) stack.push_back(&(*it)->sceneObject());
    }
    return out;
}

}  // namespace

void ScrollerPanelController::OnCreate() {
    // scrolls is also one of the component's fields, so anything it already holds is dropped
    // before the search fills it.
    scrolls.clear();
    for (ScrollView* s : ActiveBelow<ScrollView>(sceneObject())) scrolls.emplace_back(s);
    if (scrolls.empty()) {
        Log::Error("Во Вложенных объектах нет панели!", this);
        // Leaving here also skips the marking of the items below.
        return;
    }
    const ScrollView& first = *scrolls.front();
    // Exactly one of the two flags must be set. With both or neither, the error is logged,
    // currentScrollType keeps its value and the items are still marked.
    if (first.horizontal && !first.vertical) currentScrollType = ScrollType::horizontal;
    else if (first.vertical && !first.horizontal) currentScrollType = ScrollType::vertical;
    else Log::Error("НЕПРАВИЛЬНО ЗАДАНЫ ПАРАМЕТРЫ СКРОЛЛЕРА", this);
    for (Quorvin::DragGame_Child* item : ActiveBelow<Quorvin::DragGame_Child>(sceneObject())) item->isItemOnPanel = true;
}

void ScrollerPanelController::OnEnable() {
    // The channels are static and outlive this component, so each Add here needs its matching
    // Remove in OnDisable.
    Swipe::OnSwipeDown.Add(this, &ScrollerPanelController::Swipe_OnSwipeDown);
    Swipe::OnSwipeLeft.Add(this, &ScrollerPanelController::Swipe_OnSwipeLeft);
    Swipe::OnSwipeRight.Add(this, &ScrollerPanelController::Swipe_OnSwipeRight);
    Swipe::OnSwipeUp.Add(this, &ScrollerPanelController::Swipe_OnSwipeUp);
    Swipe::OnSwipeMouseDown.Add(this, &ScrollerPanelController::Swipe_OnSwipeMouseDown);
    Swipe::OnSwipeMouseUP.Add(this, &ScrollerPanelController::Swipe_OnSwipeMouseUP);
    Swipe::OnMouseClickUp.Add(this, &ScrollerPanelController::Swipe_OnMouseClickUp);
}

void ScrollerPanelController::OnDisable() {
    Swipe::OnSwipeDown.Remove(this, &ScrollerPanelController::Swipe_OnSwipeDown);
    Swipe::OnSwipeLeft.Remove(this, &ScrollerPanelController::Swipe_OnSwipeLeft);
    Swipe::OnSwipeRight.Remove(this, &ScrollerPanelController::Swipe_OnSwipeRight);
    Swipe::OnSwipeUp.Remove(this, &ScrollerPanelController::Swipe_OnSwipeUp);
    Swipe::OnSwipeMouseDown.Remove(this, &ScrollerPanelController::Swipe_OnSwipeMouseDown);
    Swipe::OnSwipeMouseUP.Remove(this, &ScrollerPanelController::Swipe_OnSwipeMouseUP);
    Swipe::OnMouseClickUp.Remove(this, &ScrollerPanelController::Swipe_OnMouseClickUp);
}

void ScrollerPanelController::Freeze(bool frozen) {
    // A reference can be empty, for instance once its view is gone, and is then skipped.
    for (const Ref<ScrollView>& s : scrolls)
        if (s) s->SetEnabled(!frozen);
}

void ScrollerPanelController::HandToDragGame() {
    if (Quorvin::DragGame* game = Quorvin::DragGame::instance.Get()) game->ManualMouseDown();
}

// The flag is true for up and down, false for left and right. On a horizontal strip, up gives true
// == true, so it is across; left gives false == true, so it is along. On a vertical strip, left
// gives false == false and is across.
void ScrollerPanelController::CrossOrAlong(bool acrossIfHorizontal, const char* logLine) {
    // Away from the interface a swipe changes nothing, not even the frozen state.
    if (!EventSystem::IsPointerOverGameObject()) return;
    const bool across = acrossIfHorizontal == (currentScrollType == ScrollType::horizontal);
    if (!across) {
        Freeze(false);
        return;
    }
    // The strip is frozen before the press is handed over, so it does not scroll along with the
    // item being lifted.
    Freeze(true);
    if (logLine) Log::Info(logLine, this);
    HandToDragGame();
}

void ScrollerPanelController::Swipe_OnSwipeUp() { CrossOrAlong(true, nullptr); }

void ScrollerPanelController::Swipe_OnSwipeDown() {
    CrossOrAlong(true, "Swipe_OnSwipeDown -> DragGame.instance.ManualMouseDown");
}

void ScrollerPanelController::Swipe_OnSwipeLeft() { CrossOrAlong(false, nullptr); }

void ScrollerPanelController::Swipe_OnSwipeRight() { CrossOrAlong(false, "Swipe_OnSwipeRight"); }

void ScrollerPanelController::Swipe_OnSwipeMouseDown(Vector3) {}

// There is no check of the pointer here: a release away from the interface must also free a strip
// that a swipe froze.
void ScrollerPanelController::Swipe_OnSwipeMouseUP(Vector3) { Freeze(false); }

void ScrollerPanelController::Swipe_OnMouseClickUp(Vector3) {
    // The count is tested first so that GetTouch(0) is reached only when a touch exists. The
    // result goes only into the log line; the decision below makes its own check.
    const bool touchOverUi = Input::touchCount() > 0 && EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    Log::Info(std::string("Swipe_OnMouseClick--> ") + (touchOverUi ? "True" : "False"), this);
    Quorvin::DragGame* game = Quorvin::DragGame::instance.Get();
    if (EventSystem::IsPointerOverGameObject() && game && game->isEasy) {
        Log::Info("___Swipe_OnSwipeDown -> DragGame.instance.ManualMouseDown", this);
        game->ManualMouseDown();
    }
}
