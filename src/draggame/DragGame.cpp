/*
 * Runs a round in which items (DragGame_Child) are brought to targets (DragGame_Parent), by
 * dragging or, with isEasy, by taps. An OverrideLevelParams call sets what may be taken and where
 * it may go, then starts the round; OnFrame polls the input until partsLeft reaches zero and
 * reports the end. HIT is the item being handled, pressed says a drag is on, and hitDoubleClick is
 * the item waiting for its second tap. Travel to a target or back home runs as a routine held in
 * the item's ieCurrentMover, which is stopped before a new motion starts.
 */
#include "draggame/DragGame.h"

#include <algorithm>

#include "camera/CameraObserve.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "toolkit/Extensions.h"
#include "toolkit/ModalWindows.h"
#include "toolkit/PlaneMotion.h"

namespace Quorvin {

using namespace dressup;
using toolkit::PlaneDistance;
using toolkit::StepInPlane;

namespace {

// Seconds that must pass between two presses taken by ManualMouseDown; delayClick counts them and
// has to exceed this.
constexpr float kPressGuard = 0.2f;
constexpr float kSnapTolerance = 0.005f;
constexpr float kHomeTolerance = 0.05f;
constexpr float kClickDistance = 0.5f;
constexpr const char* kUiButtonPressed = "Нажали на UI кнопку, прерываем draggame";
constexpr const char* kWindowUp = "DragGame: a window is open, the press behind it is not taken";
constexpr const char* kWrongParams = "Неправильно заданы параметры драгалки";
constexpr const char* kWrongStart = "Неправильно задан старт драгалки";

// A null item counts as not held; without that test, a reference in the list whose object has gone
// would match it.
template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    if (!item) return false;
    for (const auto& r : list)
        if (r.Get() == item) return true;
    return false;
}

bool AnyUiButton(const std::vector<Collider2D*>& hits) {
    for (Collider2D* c : hits)
        if (c->sceneObject().GetComponent<UIButton>()) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- configuration

void DragGame::OnCreate() {
    instance = this;
    if (!curCamera) curCamera = Camera::main();
}

void DragGame::OnEnable() {
    // The hook captures `this`, so its handle is kept for OnDisable, which has to take the hook
    // out before this object goes.
    lateHook_ = Engine::Get().AddFrameHook(FramePhase::Collisions, [this] { FollowCameraMove(); });
}

void DragGame::OnDisable() {
    Engine::Get().RemoveFrameHook(lateHook_);
    lateHook_ = 0;
}

void DragGame::OnStart() {
    if (!isDebug) return;
    OverrideLevelParams(100, DragGameType::getAnyByCompareNames);
    for (const DragDebug& pair : mas_DragDebug) {
        if (pair.from && !pair.from->GetComponent<DragGame_Child>()) pair.from->AddComponent<DragGame_Child>();
        if (pair.to && !pair.to->GetComponent<DragGame_Parent>()) pair.to->AddComponent<DragGame_Parent>();
    }
    isEasy = false;
    game = true;
    RunHelper();
}

// Both shared lists are emptied, which leaves the names and the item's own list_TargetParents to
// decide a drop.
void DragGame::OverrideLevelParams(int _partsLeft, DragGameType _dgt) {
    currentDragGameType = _dgt;
    if (_dgt == DragGameType::getAnyByCompareNames) {
        ResetTargets(_partsLeft, true);
        list_targetChilds.clear();
        list_TargetParents.clear();
    } else {
        Log::Error(kWrongParams, this);
    }
    StartGame();
}

void DragGame::OverrideLevelParams(int _partsLeft, DragGameType _dgt, const std::string& _nameChild) {
    currentDragGameType = _dgt;
    if (_dgt == DragGameType::getOnlyOneByName) {
        // The compare-names flag is left as it was: only the name decides while isGetByName holds.
        partsLeft = _partsLeft;
        nameChild = _nameChild;
        list_targetChilds.clear();
        isGetByName = true;
        list_TargetParents.clear();
    } else if (_dgt == DragGameType::getAnyByCompareNames) {
        ResetTargets(_partsLeft, true);
        Log::Error("INCORRECT SET PARAMS! NEED -- DragGameType.getOnlyOneByName", this);
    } else {
        Log::Error(kWrongParams, this);
    }
    StartGame();
}

void DragGame::OverrideLevelParams(int _partsLeft, const std::vector<Ref<DragGame_Parent>>& _list_TargetParents,
                                   DragGameType _dgt) {
    currentDragGameType = _dgt;
    if (_dgt == DragGameType::getAnyAndHardSetTargetParent) {
        ResetTargets(_partsLeft, true);
        list_TargetParents = _list_TargetParents;
    } else {
        Log::Error(kWrongStart, this);
    }
    StartGame();
}

void DragGame::OverrideLevelParams(int _partsLeft, const std::vector<Ref<DragGame_Child>>& _list_TargetChildrens,
                                   const std::vector<Ref<DragGame_Parent>>& _list_TargetParents, DragGameType _dgt) {
    currentDragGameType = _dgt;
    if (_dgt == DragGameType::hardSetChildrenAndParents) {
        // Name comparison stays on beside the lists: a parent outside them still takes an item
        // whose name is contained in its own.
        ResetTargets(_partsLeft, true);
        list_TargetParents = _list_TargetParents;
        list_targetChilds = _list_TargetChildrens;
    } else {
        Log::Error(kWrongStart, this);
    }
    StartGame();
}

void DragGame::OverrideLevelParams(int _partsLeft, const std::vector<Ref<DragGame_Child>>& _list_TargetChildrens,
                                   DragGameType _dgt) {
    currentDragGameType = _dgt;
    if (_dgt == DragGameType::hardSetChildrenParentFromChildList) {
        // With name comparison off and the shared parent list cleared below, a drop can be right
        // only through the item's own list_TargetParents.
        ResetTargets(_partsLeft, false);
        list_targetChilds = _list_TargetChildrens;
        // With an empty list CheckIsClickCorrect refuses every item, so nothing could be picked up
        // in this round.
        if (list_targetChilds.empty()) Log::Error("Ошибка! Лист пустой!", this);
        list_TargetParents.clear();
    } else {
        Log::Error(kWrongStart, this);
    }
    StartGame();
}

// Leaves the by-name mode too, so a name from an earlier call cannot decide later drops. The
// target lists are left to the caller.
void DragGame::ResetTargets(int parts, bool byCompareNames) {
    partsLeft = parts;
    isGetByName = false;
    isGetByCompareNames = byCompareNames;
    nameChild.clear();
}

void DragGame::StartGame() {
    game = true;
    RunHelper();
}

// ---------------------------------------------------------------- frame loop

void DragGame::OnFrame() {
    if (isDebug) UpdateDrag();
    if (!game) return;
    delayClick += Time::deltaTime();
    if (partsLeft > 0) {
        UpdateDrag();
        UpdateClick();
        DoubleClickMoseDown();
        DoubleClickMouseUp();
        return;
    }
    // The end is noticed by the next OnFrame after the last drop, not inside the drop. The flag
    // goes down before the event so that a listener can start the next round from it; cleared
    // afterwards, it would stop that new round at once.
    game = false;
    OnGameFinished.Invoke();
}

// Press, move and release are handled in this order, so a press and a release that fall in one
// frame still make a whole drag.
void DragGame::UpdateDrag() {
    if (isEasy) return;
    HelperUpdate();
    DragMouseDown();
    DragMouse();
    DragMouseUp();
}

Camera* DragGame::PointerCamera() {
    if (!curCamera) curCamera = Camera::main();
    return curCamera.Get();
}

Vector2 DragGame::PointerWorld() {
    Camera* cam = PointerCamera();
    // Without a camera the screen position is returned as it is, in pixels rather than world
    // units.
    if (!cam) return Vector2(Input::mousePosition());
    return Vector2(cam->ScreenToWorldPoint(Input::mousePosition()));
}

void DragGame::Hits(Vector2 world, std::vector<Collider2D*>& out) const { Physics2D::OverlapPointAll(world, out); }

// Takes the first collider that has a DragGame_Child, in the order the physics query lists them.
// The hits go into a shared member, so a caller that needs its own hits after this call keeps a
// separate vector, as DoubleClickMouseUp does.
DragGame_Child* DragGame::RayCastChild(Vector2 world) {
    Hits(world, scratchHits_);
    for (Collider2D* c : scratchHits_)
        if (auto* child = c->sceneObject().GetComponent<DragGame_Child>()) return child;
    return nullptr;
}

bool DragGame::IsPointerOverUIObject() { return EventSystem::IsPointerOverGameObject(); }

// ---------------------------------------------------------------- press

void DragGame::DragMouseDown() {
    if (!Input::GetMouseButtonDown(0)) return;
    DragGame_Child* child = RayCastChild(PointerWorld());
    // An item on a panel does not start its drag from here. ManualMouseDown has no such test, so a
    // direct call to it can still take the item.
    if (!child || child->isItemOnPanel) return;
    ManualMouseDown();
}

bool DragGame::BlockedByWindow() {
    if (!ModalWindows::IsUp()) return false;
    Log::Info(kWindowUp, this);
    return true;
}

void DragGame::ManualMouseDown() {
    // The window test comes last because it logs, so a press refused for another reason leaves no
    // line. A refused press does not restart the guard: with delayClick at 0.15 it is ignored, and
    // another 0.1 s later, at 0.25, gets through.
    if (!game || !(delayClick > kPressGuard) || BlockedByWindow()) return;
    delayClick = 0;
    std::vector<Collider2D*> hits;
    Hits(PointerWorld(), hits);
    // One button under the pointer cancels the whole press, whatever items lie there too.
    if (AnyUiButton(hits)) {
        Log::Info(kUiButtonPressed, this);
        return;
    }
    for (Collider2D* col : hits) {
        auto* candidate = col->sceneObject().GetComponent<DragGame_Child>();
        if (!candidate) continue;
        HIT = candidate;
        // An item that is travelling home, placed or already dragged is passed over, and the
        // search goes on to the next collider. UI under the pointer refuses just the items that
        // are not on a panel.
        const bool refused = candidate->busyBack || pressed ||
                             candidate->currentState == DragGame_Child_State::dropCorrect ||
                             candidate->currentState == DragGame_Child_State::drag || !CheckIsClickCorrect(candidate) ||
                             (!candidate->isItemOnPanel && IsPointerOverUIObject());
        if (refused) {
            HIT = nullptr;
            continue;
        }
        // Nothing is carried in easy mode: a oneClick item goes straight to one of its targets,
        // while the other types are marked and wait for a second tap.
        if (isEasy) {
            if (candidate->curDragChildType != ClickChildType::oneClick) {
                DoubleClick_First(candidate);
            } else {
                HIT = candidate;
                if (!EasyDoSingleClick(candidate)) {
                    OnDropWrongNoPar.Invoke();
                    // HIT is tested again because a listener of the event above may have cleared
                    // it.
                    if (HIT) OnDropWrongOnePar.Invoke(HIT.Get());
                }
            }
            break;
        }
        pressed = true;
        // DragStart decides which item is carried, and it need not be the one pressed, so HIT and
        // the drag state go to what it returns.
        DragGame_Child* item = candidate->DragStart();
        HIT = item;
        item->SetState(DragGame_Child_State::drag);
        // A motion still under way would pull against the drag.
        item->ieCurrentMover.Stop();
        OnDragStartedOnePar.Invoke(item);
        Log::Info("CheckIsClickCorrect", item);
        // Gives FollowCameraMove the view to compare with; otherwise its first check would measure
        // from the view of an earlier drag.
        RememberView();
        return;
    }
    CheckHitOnSucessObj(hits);
}

void DragGame::CheckHitOnSucessObj(const std::vector<Collider2D*>& hits) {
    // While a selection is waiting, this press may be its second tap, so it is not reported as a
    // click on a placed item.
    if (hitDoubleClick) return;
    for (Collider2D* col : hits) {
        auto* child = col->sceneObject().GetComponent<DragGame_Child>();
        if (child && child->currentState == DragGame_Child_State::dropCorrect) {
            OnDropCorrectClick.Invoke(child);
            return;
        }
    }
}

// ---------------------------------------------------------------- drag and release

Vector2 DragGame::GetDeltaPos() {
    // With the pointer at (2, 1) and an offset of (0.5, -0.25) the result is (2.5, 0.75). The item
    // is led to that point and dropped there, not at the fingertip.
    Vector2 p = PointerWorld();
    if (HIT && (HIT->vDeltaDragPos.x != 0 || HIT->vDeltaDragPos.y != 0)) p += HIT->vDeltaDragPos;
    return p;
}

void DragGame::DragMouse() {
    if (!Input::GetMouseButton(0) || !pressed || !HIT) return;
    // The camera's movement is made up for first, so the step below covers just what is left
    // between the item and the pointer.
    FollowCameraMove();
    StepInPlane(HIT->transform(), GetDeltaPos(), Time::deltaTime() * 5.0f);
    RememberView();
    OnDragUpdate.Invoke(HIT.Get());
}

void DragGame::RememberView() {
    Camera* cam = PointerCamera();
    // Stored even when null, which makes FollowCameraMove do nothing.
    dragView_.camera = cam;
    if (!cam) return;
    dragView_.position = cam->transform().position();
    dragView_.orthographicSize = cam->orthographicSize;
    dragView_.screenW = Screen::width();
    dragView_.screenH = Screen::height();
}

// Keeps the dragged item at its screen point when the camera has moved or zoomed since the item
// last moved; runs before each drag step and once more after every frame's updates, so a camera
// that moves after the drag step (as the camera controller does) is caught before drawing.
void DragGame::FollowCameraMove() {
    if (!pressed || !HIT || !dragView_.camera) return;
    Camera* cam = dragView_.camera.Get();
    const Vector3 camPos = cam->transform().position();
    // Exact comparison is enough because the remembered values are plain copies. A still camera
    // leaves the item untouched, so no rounding error builds up from frame to frame.
    if (camPos == dragView_.position && cam->orthographicSize == dragView_.orthographicSize &&
        Screen::width() == dragView_.screenW && Screen::height() == dragView_.screenH)
        return;
    Transform& item = HIT->transform();
    const Vector3 world = item.position();
    // Screen point of the item under the old view.
    const float oldUpp = 2 * std::max(dragView_.orthographicSize, 1e-6f) / static_cast<float>(dragView_.screenH);
    // With size 5 and a screen 600 by 1000, one pixel is 2 * 5 / 1000 = 0.01 units, so an item 2
    // units right of the camera is at x = 2 / 0.01 + 300 = 500. Turned back into world units under
    // the new view, that same pixel is where the item goes.
    const Vector3 screen{(world.x - dragView_.position.x) / oldUpp + static_cast<float>(dragView_.screenW) * 0.5f,
                         (world.y - dragView_.position.y) / oldUpp + static_cast<float>(dragView_.screenH) * 0.5f, 0};
    const Vector3 now = cam->ScreenToWorldPoint(screen);
    item.SetPosition({now.x, now.y, 0});
    // Without this the next call would make up for the same camera move again.
    RememberView();
}

void DragGame::DragMouseUp() {
    if (!Input::GetMouseButtonUp(0)) return;
    pressed = false;
    std::vector<Collider2D*> hits;
    // Read while HIT is still set, because the grab offset comes from it.
    const Vector2 dropPoint = GetDeltaPos();
    Hits(dropPoint, hits);
    DragGame_Parent* lastTarget = nullptr;
    for (Collider2D* col : hits) {
        auto* target = col->sceneObject().GetComponent<DragGame_Parent>();
        lastTarget = target;
        if (!HIT || !target) continue;
        DragGame_Child* item = HIT.Get();
        if (!CheckIsDropCorrect(target, item) || item->currentState != DragGame_Child_State::drag) continue;
        Log::Info("CheckIsDropCorrect", target);
        // Has to come before HIT is cleared: for a target that takes any drop position it calls
        // GetDeltaPos, which needs HIT's offset.
        DoMoveToCorrectPlace(item, target, false);
        // Counted before the events go out, so a listener sees the number of parts that remain.
        --partsLeft;
        item->SetState(DragGame_Child_State::dropCorrect, target);
        target->DropCorrect(item);
        OnDropCorrect.Invoke(item, target);
        // The item becomes a sibling of the target, not its child.
        item->transform().SetParent(target->transform().parent(), true);
        HIT = nullptr;
        RunHelper();
        return;
    }
    if (HIT) {
        DragGame_Child* item = HIT.Get();
        // An item marked placed is not sent home here, it is just reported, and the target passed
        // on may be null. Any other item travels back through MoveBack.
        if (item->placed) {
            OnDropWrong.Invoke(item, lastTarget);
        } else {
            item->SetState(DragGame_Child_State::dropWrong);
            item->ieCurrentMover.Stop();
            item->ieCurrentMover = StartRoutine(MoveBack(&item->transform()));
            item->TurnMyCollider(true);
            OnDropWrongOnePar.Invoke(item);
        }
    }
    HIT = nullptr;
}

// ---------------------------------------------------------------- tests

bool DragGame::CheckIsClickCorrect(DragGame_Child* _hit) const {
    // Settles whether an item may be picked up; where it may go is left to CheckIsDropCorrect. The
    // by-name mode wants equal names, not one contained in the other.
    switch (currentDragGameType) {
        case DragGameType::hardSetChildrenAndParents:
        case DragGameType::hardSetChildrenParentFromChildList: return Holds(list_targetChilds, _hit);
        case DragGameType::getAnyByCompareNames: return true;
        case DragGameType::getOnlyOneByName: return _hit && _hit->name() == nameChild;
        case DragGameType::getAnyAndHardSetTargetParent: return false;
    }
    return false;
}

bool DragGame::CheckIsDropCorrect(DragGame_Parent* hit2, DragGame_Child* hit) {
    if (!hit || !hit2) return false;
    // This test also writes: when multiple use is allowed it clears the target's taken mark.
    // Otherwise a taken target refuses every item, even one that lists it.
    if (isAllowMultipleParentUse) hit2->isParentTaken = false;
    else if (hit2->isParentTaken) return false;
    // The first match wins: the item's own targets, then the round's list, then the names. The
    // lists therefore hold even when the names do not fit.
    if (!hit->list_TargetParents.empty() && Holds(hit->list_TargetParents, hit2)) return true;
    if (Holds(list_TargetParents, hit2)) return true;
    // The target's name has to contain the item's: "Star" fits "Star_Place", but "Star_Place" does
    // not fit "Star".
    const bool nameContained = hit2->name().find(hit->name()) != std::string::npos;
    if (isGetByName) return nameContained && hit->name() == nameChild;
    if (isGetByCompareNames) return nameContained;
    return false;
}

// ---------------------------------------------------------------- motions

void DragGame::DoMoveToCorrectPlace(DragGame_Child* dgc, DragGame_Parent* dgp, bool randomPos) {
    switch (dgp->currentParentUseType) {
        case DragGame_Parent::ParentUseType::useAnyDropColliderPosition: {
            dgc->ieCurrentMover.Stop();
            // The exact drop point becomes an object of its own, placed under the target, so the
            // goal moves along if the target moves during the travel.
            SceneObject& temp = Engine::Get().CreateObject("TempPos");
            dgp->tempHolderDropPos = &temp.transform();
            Vector2 at;
            // After a single tap the pointer is still over the item, which says nothing about the
            // target, so a random point inside the target is used. After a second tap the pointer
            // is on the target and its position counts.
            if (randomPos) at = dgc->curDragChildType == ClickChildType::oneClick ? dgp->GetRandomPosInsideCollider() : PointerWorld();
            else at = GetDeltaPos();
            temp.transform().SetPosition({at.x, at.y, 0});
            temp.transform().SetParent(&dgp->transform(), true);
            // If the item has not arrived when the point is destroyed after 30 seconds,
            // MoveToCorrectPlace ends without its completion event.
            Destroy(&temp, 30.0f);
            dgc->ieCurrentMover = StartRoutine(MoveToCorrectPlace(&dgc->transform(), &dgp->transform(), true));
            break;
        }
        case DragGame_Parent::ParentUseType::useParentCenterPosition:
            dgc->ieCurrentMover.Stop();
            dgc->ieCurrentMover = StartRoutine(MoveToCorrectPlace(&dgc->transform(), &dgp->transform(), false));
            break;
    }
}

Routine DragGame::MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, bool useTempParentPos) {
    if (!_from || !_to) co_return;
    Ref<DragGame_Child> item = _from->sceneObject().GetComponent<DragGame_Child>();
    Ref<DragGame_Parent> target = _to->sceneObject().GetComponent<DragGame_Parent>();
    const float speed = item ? item->speedMoveToCorrectPlace : 1.0f;
    // Copied before the first wait, because another drop on the same target replaces
    // tempHolderDropPos while this item may still be travelling.
    Ref<Transform> goal = useTempParentPos && target ? target->tempHolderDropPos : _to;
    // The first step comes a frame later, when the code that started the move has set the item's
    // state and its new parent.
    co_await NextFrame{};
    while (true) {
        // The item, or the point it was heading for, has gone: nothing arrives.
        if (!item || !goal) co_return;
        StepInPlane(item->transform(), Vector2(goal->position()), Time::deltaTime() * 5.0f * speed);
        // The item is close enough here and is left where it stands, not moved onto the exact
        // point.
        if (PlaneDistance(item->transform().position(), goal->position()) <= kSnapTolerance) break;
        co_await NextFrame{};
    }
    goal.Reset();
    // Sorting changes on arrival, so the item keeps its earlier order while it travels. The target
    // may have gone by now and is then passed as null.
    item->SetDropCorrect__OrderInLayer(target.Get());
    item->SetDropCorrect_SortingLayerName();
    OnMoveToCorrectPlaceCompleted.Invoke(item.Get(), target.Get());
}

Routine DragGame::MoveBack(Ref<Transform> _objectToMove) {
    if (!_objectToMove) co_return;
    Ref<DragGame_Child> item = _objectToMove->sceneObject().GetComponent<DragGame_Child>();
    if (!item) co_return;
    item->placed = false;
    // Keeps the press and tap handlers from taking the item until it is home.
    item->busyBack = true;
    while (true) {
        // No home left to go to: the item stops where it is rather than stay busy for ever.
        if (!item->defaultPosition) break;
        StepInPlane(item->transform(), Vector2(item->defaultPosition->position()), Time::deltaTime() * 5.0f);
        co_await NextFrame{};
        // The item can be destroyed during the wait, so it is checked before anything touches it.
        if (!item) co_return;
        if (!item->defaultPosition ||
            PlaneDistance(item->transform().position(), item->defaultPosition->position()) <= kHomeTolerance)
            break;
    }
    // Cleared before the calls below, so a listener of the completion event finds an item that can
    // be taken again.
    item->busyBack = false;
    item->ReturnDefault__OrderInLayer();
    item->ReturnDefault__SortingLayer();
    item->ReturnedBack();
    OnDropWrongAndMoveBackCompleted.Invoke(item.Get());
}

// ---------------------------------------------------------------- click modes

void DragGame::UpdateClick() {
    if (!isEasy) return;
    HelperUpdate();
    if (Input::GetMouseButtonDown(0)) SingleClickMouseDown();
}

void DragGame::SingleClickMouseDown() {
    if (!game || BlockedByWindow()) return;
    std::vector<Collider2D*> hits;
    Hits(PointerWorld(), hits);
    if (AnyUiButton(hits)) {
        Log::Info(kUiButtonPressed, this);
        return;
    }
    for (Collider2D* col : hits) {
        auto* candidate = col->sceneObject().GetComponent<DragGame_Child>();
        if (!candidate) continue;
        HIT = candidate;
        if (candidate->busyBack || pressed || candidate->currentState == DragGame_Child_State::dropCorrect ||
            !CheckIsClickCorrect(candidate)) {
            HIT = nullptr;
            continue;
        }
        // Stops the delayed deselection left from an earlier drop, which would otherwise clear the
        // item chosen now.
        IeNullHit.Stop();
        HIT = candidate;
        // Items that need two taps stay in HIT and are dealt with on release, in
        // DoubleClickMouseUp.
        if (candidate->isItemOnPanel || candidate->curDragChildType != ClickChildType::oneClick) return;
        if (!EasyDoSingleClick(candidate)) {
            OnDropWrongNoPar.Invoke();
            if (HIT) OnDropWrongOnePar.Invoke(HIT.Get());
        }
        return;
    }
}

void DragGame::SetDisallowCancelHit(const std::vector<Ref<DragGame_Child>>& _list_DisallowCancelHit) {
    list_DisallowCancelHit = _list_DisallowCancelHit;
}

bool DragGame::EasyDoSingleClick(DragGame_Child* dgc) {
    // Shuffled so that an item with several free targets does not go to the same one each time.
    // The round's own list is not searched, so an item without targets of its own fails here.
    const std::vector<Ref<DragGame_Parent>> targets = Extensions::Shuffle(dgc->list_TargetParents);
    for (const auto& ref : targets) {
        DragGame_Parent* target = ref.Get();
        if (!target || !CheckIsDropCorrect(target, dgc) || !target->enabled()) continue;
        if (isAllowMultipleParentUse || target->isAllowMultipleUse || !target->isParentTaken) {
            EasyMakeSucessfullDrop(dgc, target);
            return true;
        }
    }
    return false;
}

// Goes through the steps of a drag and a correct release in one call, so SetState and the
// listeners see the same order as in a real drag. The pressed flag is not touched.
void DragGame::EasyMakeSucessfullDrop(DragGame_Child* dgc, DragGame_Parent* dgp) {
    HIT = dgc;
    DragGame_Child* item = dgc->DragStart();
    item->SetState(DragGame_Child_State::drag);
    item->ieCurrentMover.Stop();
    OnDragStartedOnePar.Invoke(item);
    DoMoveToCorrectPlace(item, dgp, true);
    --partsLeft;
    item->SetState(DragGame_Child_State::dropCorrect, dgp);
    dgp->DropCorrect(item);
    StartRoutine(DelayRefreshScale(item, dgp));
    OnDropCorrect.Invoke(item, dgp);
    item->transform().SetParent(dgp->transform().parent(), true);
    RunHelper();
}

Routine DragGame::DelayRefreshScale(Ref<DragGame_Child> dgc, Ref<DragGame_Parent> dgp) {
    // By the end of the frame the item is under its new parent, so the state is applied once more
    // there. Either object may have gone by then, in which case nothing is done.
    co_await EndOfFrame{};
    if (dgc && dgp) dgc->SetState(DragGame_Child_State::dropCorrect, dgp.Get());
}

void DragGame::DoubleClickMoseDown() {
    if (Input::GetMouseButtonDown(0)) startClickPos = Vector3(PointerWorld());
}

void DragGame::DoubleClickMouseUp() {
    // Every release ends here, so a window is not logged each time: the press was logged.
    if (!Input::GetMouseButtonUp(0) || ModalWindows::IsUp()) return;
    const Vector2 pointer = PointerWorld();
    std::vector<Collider2D*> hits;
    Hits(pointer, hits);
    // A dragAndDoubleClick item that is waiting may be dropped by a release over a fitting target,
    // even if the pointer travelled too far for a click. This works outside easy mode as well.
    if (hitDoubleClick) {
        for (Collider2D* col : hits) {
            auto* target = col->sceneObject().GetComponent<DragGame_Parent>();
            if (!target || !hitDoubleClick) continue;
            if (hitDoubleClick->curDragChildType == ClickChildType::dragAndDoubleClick &&
                CheckIsDropCorrect(target, hitDoubleClick.Get())) {
                DoubleClickMouseDown_Second();
                return;
            }
        }
    }
    // The distance is in world units: pressed at (1, 1) and released at (1, 1.4) is a click,
    // released at (1, 1.6) is not.
    const bool isClick = Vector2::Distance(pointer, Vector2(startClickPos)) < kClickDistance;
    if (isClick) {
        DragGame_Child* under = RayCastChild(pointer);
        if (!under) {
            DisableActiveChildHelpers();
        } else if (under->curDragChildType == ClickChildType::dragAndDoubleClick) {
            if (!CheckIsClickCorrect(under) || under->placed) DisableActiveChildHelpers();
            else if (under->isItemOnPanel || !IsPointerOverUIObject()) DoubleClick_First(under);
        }
    }
    if (!isEasy || !isClick) return;
    const CameraObserve* observer = CameraObserve::instance.Get();
    // A tap made while the camera scrolls does not count as the second tap. With no CameraObserve
    // there is no scrolling to wait for. If no target takes the item, the code goes on and may
    // select another one.
    if (hitDoubleClick && (!observer || !observer->IsScrollingNow)) {
        if (DoubleClickMouseDown_Second()) return;
    }
    for (Collider2D* col : hits) {
        auto* candidate = col->sceneObject().GetComponent<DragGame_Child>();
        if (!candidate) continue;
        HIT = candidate;
        if (candidate->busyBack || pressed || candidate->currentState == DragGame_Child_State::dropCorrect ||
            !CheckIsClickCorrect(candidate)) {
            HIT = nullptr;
            continue;
        }
        // The timer started after an earlier drop would otherwise end this new selection too
        // early.
        IeNullHit.Stop();
        HIT = candidate;
        if (!candidate->isItemOnPanel && candidate->curDragChildType == ClickChildType::twoPointClick &&
            !IsPointerOverUIObject())
            DoubleClick_First(candidate);
        return;
    }
}

void DragGame::DoubleClick_First(DragGame_Child* dgc) {
    hitDoubleClick = dgc;
    HIT = dgc;
    // The earlier hints go off first; done after the next two calls, this could switch off the
    // hint just turned on.
    DisableActiveChildHelpers();
    dgc->EnableDisableHelper(true);
    dgc->StartStopIEHelper(true);
    OnEasyFirstClickDone.Invoke(dgc);
}

bool DragGame::DoubleClickMouseDown_Second() {
    if (!game) return false;
    std::vector<Collider2D*> hits;
    Hits(PointerWorld(), hits);
    if (!hitDoubleClick) return false;
    const ClickChildType type = hitDoubleClick->curDragChildType;
    if (type != ClickChildType::twoPointClick && type != ClickChildType::dragAndDoubleClick) return false;
    if (IsPointerOverUIObject()) return false;
    for (Collider2D* col : hits) {
        auto* target = col->sceneObject().GetComponent<DragGame_Parent>();
        if (!target || !hitDoubleClick || !CheckIsDropCorrect(target, hitDoubleClick.Get()) || !target->enabled()) continue;
        DragGame_Child* selected = hitDoubleClick.Get();
        EasyMakeSucessfullDrop(selected, target);
        // The selection outlives the drop by 3 seconds, or is released with no delay for an item
        // of multiple use. Until then CheckHitOnSucessObj reports no clicks on placed items.
        DoNullHit(selected->isMultipleUse ? 0.0f : 3.0f);
        return true;
    }
    return false;
}

void DragGame::DoNullHit(float _delay) {
    IeNullHit.Stop();
    IeNullHit = StartRoutine(NullHit(_delay));
}

Routine DragGame::NullHit(float _delay) {
    co_await Seconds{_delay};
    // An item on this list stays selected when its time runs out, until another item is selected
    // or the list no longer holds it when a later timer ends.
    if (Holds(list_DisallowCancelHit, hitDoubleClick.Get())) co_return;
    HIT = nullptr;
    hitDoubleClick = nullptr;
    DisableActiveChildHelpers();
}

void DragGame::UpdateDoubleClick() {
    DoubleClickMoseDown();
    DoubleClickMouseUp();
}

// ---------------------------------------------------------------- hints and recovery

void DragGame::HelperUpdate() { helperTimer += Time::deltaTime(); }

// Called at the start of a round and after each correct drop, so the wait for a hint begins again
// from there.
void DragGame::RunHelper() {
    ieHelper.Stop();
    ieHelper = StartRoutine(Helper());
}

// Whole seconds, 0 to 255. A wait already running keeps its length; the next one uses the new
// value.
void DragGame::OverrideHelperDelay(std::uint8_t _time) { helperDelay = _time; }

// With a delay of 5 the first hint comes at 5 s, the second at 10, then the first again at 15 and
// the second at 20. The round can end during a wait or inside a listener, so game is tested again
// after them.
Routine DragGame::Helper() {
    if (!game) co_return;
    co_await Seconds{static_cast<float>(helperDelay)};
    while (true) {
        if (!game) co_return;
        OnHelperFirst.Invoke();
        co_await Seconds{static_cast<float>(helperDelay)};
        if (!game) co_return;
        OnHelperSecond.Invoke();
        if (!game) co_return;
        co_await Seconds{static_cast<float>(helperDelay)};
    }
}

void DragGame::StoreActiveChildHelper(DragGame_Child* dgc) {
    // Null items and repeats are left out, so DisableActiveChildHelpers stops an item's hint once.
    if (dgc && !Holds(list_ActiveChildsHelpers, dgc)) list_ActiveChildsHelpers.emplace_back(dgc);
}

void DragGame::DisableActiveChildHelpers() {
    // The loop walks a copy, so a call that changes the list meanwhile cannot invalidate it.
    const std::vector<Ref<DragGame_Child>> listed = list_ActiveChildsHelpers;
    for (const auto& item : listed)
        if (item) item->StartStopIEHelper(false);
    list_ActiveChildsHelpers.clear();
}

void DragGame::OverrideHelperBloomer(const std::string& _name) {
    for (DragGame_Child* item : FindObjectsOfType<DragGame_Child>())
        if (item->currentState != DragGame_Child_State::dropCorrect && item->name() == _name) item->EnableDisableHelper(true);
}

void DragGame::OverrideHelperBloomer() {
    for (DragGame_Child* item : FindObjectsOfType<DragGame_Child>())
        if (item->currentState != DragGame_Child_State::dropCorrect) item->EnableDisableHelper(true);
}

void DragGame::SwitchAllowMultipleParentUse(bool _Allow) { isAllowMultipleParentUse = _Allow; }

// Sends an item home as after a wrong drop, without the wrong-drop events at the start; the
// completion event still comes from MoveBack. partsLeft is not raised, so a drop already counted
// stays counted.
void DragGame::SimulateDropWrongAndMoveBack(DragGame_Child* element) {
    if (!element) return;
    element->SetState(DragGame_Child_State::dropWrong);
    element->TurnMyCollider(true);
    // Moved back under the parent of its home position, since a correct drop had put the item
    // beside its target.
    if (element->defaultPosition) element->transform().SetParent(element->defaultPosition->parent(), true);
    element->ieCurrentMover.Stop();
    element->ieCurrentMover = StartRoutine(MoveBack(&element->transform()));
    if (element->currentParentHoldMe) element->currentParentHoldMe->currentHoldedChild = nullptr;
}

// Unlike SimulateDropWrongAndMoveBack, this leaves the item in its default state and restores its
// sorting at once, while it is still on the way. MoveBack restores the sorting again on arrival.
void DragGame::ReturnBackChildElement(DragGame_Child* element) {
    if (!element) return;
    element->SetState(DragGame_Child_State::dropWrong);
    element->ieCurrentMover.Stop();
    element->ieCurrentMover = StartRoutine(MoveBack(&element->transform()));
    if (element->defaultPosition) element->transform().SetParent(element->defaultPosition->parent(), true);
    element->SetState(DragGame_Child_State::defaultState);
    element->TurnMyCollider(true);
    element->ReturnDefault__OrderInLayer();
    element->ReturnDefault__SortingLayer();
    // The target lets go of the item, but its isParentTaken mark is not changed here.
    if (element->currentParentHoldMe) element->currentParentHoldMe->currentHoldedChild = nullptr;
}

}  // namespace Quorvin
