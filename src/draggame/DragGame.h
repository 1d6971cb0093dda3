// DragGame: the controller of the drag-and-drop engine, one per game scene (`instance`).
// It decides which items may be pressed and which targets are right, moves the dragged item,
// handles releases, click placement and two-step selection, runs the snap and return motions and
// the idle-hint timer, and publishes everything on its class-level channels.
//
// Sections of DragGame.cpp: configuration · frame loop · press · drag and release · tests ·
// motions · click modes · hints and recovery.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draggame/DragGameTypes.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/routine/Routine.h"

namespace Quorvin {

class DragGame : public dressup::Component {
public:
    // Item/target pair made at the debug start.
    struct DragDebug {
        dressup::Ref<dressup::SceneObject> from;
        dressup::Ref<dressup::SceneObject> to;
        template <class V> void Fields(V& v) {
            v("from", from);
            v("to", to);
        }
    };

    using DropCorrect = dressup::Event<DragGame_Child*, DragGame_Parent*>;  // (_child, _parent)
    using DropCorrectClick = dressup::Event<DragGame_Child*>;
    using DropWrong = dressup::Event<>;
    using DropWrongOnePar = dressup::Event<DragGame_Child*>;
    using DragUpdate = dressup::Event<DragGame_Child*>;
    using DropStartedOnePar = dressup::Event<DragGame_Child*>;
    using GameFinished = dressup::Event<>;
    using delHelper = dressup::Event<>;

    static inline DropCorrect OnDropCorrect;
    // (item, target of the last hit object or none)
    static inline DropCorrect OnDropWrong;
    static inline DropCorrect OnMoveToCorrectPlaceCompleted;
    static inline DropCorrectClick OnDropCorrectClick;
    static inline DropWrong OnDropWrongNoPar;
    static inline DropWrongOnePar OnDropWrongOnePar;
    static inline DropWrongOnePar OnDropWrongAndMoveBackCompleted;
    static inline DragUpdate OnDragUpdate;
    static inline DropStartedOnePar OnDragStartedOnePar;
    static inline DropStartedOnePar OnEasyFirstClickDone;
    static inline GameFinished OnGameFinished;
    static inline delHelper OnHelperFirst;
    static inline delHelper OnHelperSecond;

    static inline dressup::Ref<DragGame> instance;

    // Converts pointer positions to world positions; the main camera when not set.
    dressup::Ref<dressup::Camera> curCamera;
    bool isDebug = false;
    std::vector<DragDebug> mas_DragDebug;
    // Engine-wide right targets; "none" and empty behave alike, so none is kept as empty.
    std::vector<dressup::Ref<DragGame_Parent>> list_TargetParents;
    bool isAllowMultipleParentUse = false;
    std::vector<dressup::Ref<DragGame_Child>> list_targetChilds;
    DragGameType currentDragGameType = DragGameType::getOnlyOneByName;
    bool isEasy = false;
    bool game = false;
    dressup::Ref<DragGame_Child> hitDoubleClick;
    dressup::Ref<DragGame_Child> HIT;
    bool pressed = false;
    int partsLeft = 0;

    template <class V> void Fields(V& v) {
        v("curCamera", curCamera);
        v("isDebug", isDebug);
        v("mas_DragDebug", mas_DragDebug);
        v("list_TargetParents", list_TargetParents);
        v("isAllowMultipleParentUse", isAllowMultipleParentUse);
        v("list_targetChilds", list_targetChilds);
        v("currentDragGameType", currentDragGameType);
        v("isEasy", isEasy);
        v("game", game);
        v("hitDoubleClick", hitDoubleClick);
        v("HIT", HIT);
        v("pressed", pressed);
        v("partsLeft", partsLeft);
    }
    // Dumps only. Left out: lateHook_ (a hook token), dragView_ (the camera as the last drag
    // frame saw it) and scratchHits_ (per-call scratch, empty between frames).
    template <class V> void State(V& v) {
        v("isGetByName", isGetByName);
        v("nameChild", nameChild);
        v("isGetByCompareNames", isGetByCompareNames);
        v("delayClick", delayClick);
        v("startClickPos", startClickPos);
        v("IeNullHit", IeNullHit);
        v("list_DisallowCancelHit", list_DisallowCancelHit);
        v("helperTimer", helperTimer);
        v("ieHelper", ieHelper);
        v("helperDelay", helperDelay);
        v("list_ActiveChildsHelpers", list_ActiveChildsHelpers);
    }

    DragGame_Child* hit() const { return HIT.Get(); }
    void hit(DragGame_Child* value) { HIT = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // Configuration (each form: type first; wrong type logs and sets nothing else; then the game
    // starts and the hint timer restarts). Lists are copied.
    virtual void OverrideLevelParams(int _partsLeft, DragGameType _dgt);
    virtual void OverrideLevelParams(int _partsLeft, DragGameType _dgt, const std::string& _nameChild);
    virtual void OverrideLevelParams(int _partsLeft, const std::vector<dressup::Ref<DragGame_Parent>>& _list_TargetParents,
                                     DragGameType _dgt);
    virtual void OverrideLevelParams(int _partsLeft, const std::vector<dressup::Ref<DragGame_Child>>& _list_TargetChildrens,
                                     const std::vector<dressup::Ref<DragGame_Parent>>& _list_TargetParents,
                                     DragGameType _dgt);
    virtual void OverrideLevelParams(int _partsLeft, const std::vector<dressup::Ref<DragGame_Child>>& _list_TargetChildrens,
                                     DragGameType _dgt);

    // The press handler; also called by the item scroller when a swipe becomes a press.
    void ManualMouseDown();
    // The drag-mode step of a frame: press, drag and release.
    void UpdateDrag();
    virtual void UpdateClick();
    void SingleClickMouseDown();
    void SetDisallowCancelHit(const std::vector<dressup::Ref<DragGame_Child>>& _list_DisallowCancelHit);

    virtual bool CheckIsDropCorrect(DragGame_Parent* hit2, DragGame_Child* hit);
    // The snap and return motions (built, not started).
    virtual dressup::Routine MoveToCorrectPlace(dressup::Ref<dressup::Transform> _from,
                                                dressup::Ref<dressup::Transform> _to, bool useTempParentPos);
    virtual dressup::Routine MoveBack(dressup::Ref<dressup::Transform> _objectToMove);

    // Hints and recovery.
    virtual void HelperUpdate();
    virtual void RunHelper();
    virtual void OverrideHelperDelay(std::uint8_t _time);
    virtual dressup::Routine Helper();
    void StoreActiveChildHelper(DragGame_Child* dgc);
    void DisableActiveChildHelpers();
    virtual void OverrideHelperBloomer(const std::string& _name);
    virtual void OverrideHelperBloomer();
    virtual void SwitchAllowMultipleParentUse(bool _Allow);
    virtual void SimulateDropWrongAndMoveBack(DragGame_Child* element);
    virtual void ReturnBackChildElement(DragGame_Child* element);

private:
    void StartGame();
    // What every form but the by-name one sets: the drops left, and a pick not tied to one name.
    void ResetTargets(int parts, bool byCompareNames);
    bool CheckIsClickCorrect(DragGame_Child* _hit) const;
    DragGame_Child* RayCastChild(dressup::Vector2 world);
    void DragMouseDown();
    void DragMouse();
    void DragMouseUp();
    dressup::Vector2 GetDeltaPos();
    void DoMoveToCorrectPlace(DragGame_Child* dgc, DragGame_Parent* dgp, bool randomPos);
    void CheckHitOnSucessObj(const std::vector<dressup::Collider2D*>& hits);
    bool IsPointerOverUIObject();
    // True (after a log line) while a modal window or the advert takes every press behind it.
    bool BlockedByWindow();

    bool EasyDoSingleClick(DragGame_Child* dgc);
    void EasyMakeSucessfullDrop(DragGame_Child* dgc, DragGame_Parent* dgp);
    dressup::Routine DelayRefreshScale(dressup::Ref<DragGame_Child> dgc, dressup::Ref<DragGame_Parent> dgp);
    void DoubleClickMoseDown();
    void DoubleClickMouseUp();
    void DoubleClick_First(DragGame_Child* dgc);
    bool DoubleClickMouseDown_Second();
    void DoNullHit(float _delay);
    dressup::Routine NullHit(float _delay);
    void UpdateDoubleClick();

    // Pointer in world units through curCamera (the main camera when it is not set).
    dressup::Camera* PointerCamera();
    dressup::Vector2 PointerWorld();
    void Hits(dressup::Vector2 world, std::vector<dressup::Collider2D*>& out) const;

    // The camera as the dragged item last saw it: when the camera moves or zooms under a drag,
    // the item is carried along in screen space, so it stays where it was under the pointer.
    struct CameraView {
        dressup::Ref<dressup::Camera> camera;
        dressup::Vector3 position;
        float orthographicSize = 0;
        int screenW = 0, screenH = 0;
    };
    void RememberView();
    void FollowCameraMove();
    int lateHook_ = 0;
    CameraView dragView_;

    bool isGetByName = false;
    std::string nameChild;
    bool isGetByCompareNames = false;
    float delayClick = 0;
    dressup::Vector3 startClickPos;
    dressup::RoutineHandle IeNullHit;
    std::vector<dressup::Ref<DragGame_Child>> list_DisallowCancelHit;
    float helperTimer = 0;
    dressup::RoutineHandle ieHelper;
    std::uint8_t helperDelay = 5;
    std::vector<dressup::Ref<DragGame_Child>> list_ActiveChildsHelpers;
    std::vector<dressup::Collider2D*> scratchHits_;
};

}  // namespace Quorvin
