// DragGame_Child: an item that can be picked up and dropped. Keeps its state and home, records
// and raises or restores the render order of its sprites, animates its size and rotation toward
// what the state asks for, pulses as a hint, and makes copies when it is a multiple-use item.
#pragma once

#include <string>
#include <vector>

#include "draggame/DragGameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderers.h"
#include "platform/data/JsonFwd.h"
#include "platform/routine/Routine.h"

namespace dressup {
struct Template;
}

namespace Quorvin {

// Where multiple-use copies come from: a live scene object or a template resource. In scene data
// an object path of the file, else a template's resource path ({"template": path} is explicit).
struct DragSource {
    dressup::Ref<dressup::SceneObject> object;
    const dressup::Template* templ = nullptr;
    explicit operator bool() const { return object || templ; }
};

class DragGame_Child : public dressup::Component {
public:
    // One per recorded sprite renderer.
    struct OrdersLayerParams {
        int defaultOrderInLayer = 0;
        dressup::Ref<dressup::SpriteRenderer> currentSprite;
        std::string defaultSortingLayerName;
        template <class V> void Fields(V& v) {
            v("defaultOrderInLayer", defaultOrderInLayer);
            v("currentSprite", currentSprite);
            v("defaultSortingLayerName", defaultSortingLayerName);
        }
    };

    using CloneCreated = dressup::Event<DragGame_Child*, DragGame_Child*>;  // (copy, item)
    using DeleteReturnedChild = dressup::Event<DragGame_Child*>;
    static inline CloneCreated OnCloneCreated;
    static inline DeleteReturnedChild OnDeleteReturnedChild;

    ClickChildType curDragChildType = ClickChildType::oneClick;
    bool isMultipleUse = false;
    DragSource srcDragObject;
    bool deleteMeAfterDropWrong = false;
    std::vector<dressup::Ref<DragGame_Parent>> list_TargetParents;
    bool isAllowDragAgain = false;
    bool isItemOnPanel = false;
    DragGame_Child_State currentState = DragGame_Child_State::defaultState;
    int number = 0;
    // The home marker: an empty object at the starting position.
    dressup::Ref<dressup::Transform> defaultPosition;
    dressup::Ref<DragGame_Parent> currentParentHoldMe;
    bool placed = false;
    bool busyBack = false;
    bool isInMoveNow = false;
    std::vector<OrdersLayerParams> list_orderParams;
    // The snap or return motion now running (a routine of the engine).
    dressup::RoutineHandle ieCurrentMover;
    bool useDragParentOrder = true;
    int dragOrderInLayer = 100;
    bool isNeedChangeSortingLayerNAME = false;
    std::string dragSortingLayerName;
    std::string layerNameAfterDropCorrect = "Default";
    int objValue = 0;
    bool useDragParentSize = true;
    bool isNeedChangeSize = true;
    float size_CurrentTarget = 0;
    float size_Drag = 0;
    float size_End = 1;
    bool isIAmClone = false;
    bool isNeedChangeRotate = false;
    bool isNeedChangeRotateWhileDrag = false;
    int angleWhileDrag = 0;
    dressup::Vector3 defaultAngleWhileDrag;
    bool useIEScaleHelper = false;
    dressup::Vector2 vDeltaDragPos;
    float speedMoveToCorrectPlace = 1;

    template <class V> void Fields(V& v) {
        v("curDragChildType", curDragChildType);
        v("isMultipleUse", isMultipleUse);
        v("srcDragObject", srcDragObject);
        v("deleteMeAfterDropWrong", deleteMeAfterDropWrong);
        v("list_TargetParents", list_TargetParents);
        v("isAllowDragAgain", isAllowDragAgain);
        v("isItemOnPanel", isItemOnPanel);
        v("currentState", currentState);
        v("number", number);
        v("defaultPosition", defaultPosition);
        v("currentParentHoldMe", currentParentHoldMe);
        v("placed", placed);
        v("busyBack", busyBack);
        v("isInMoveNow", isInMoveNow);
        v("list_orderParams", list_orderParams);
        v("useDragParentOrder", useDragParentOrder);
        v("dragOrderInLayer", dragOrderInLayer);
        v("isNeedChangeSortingLayerNAME", isNeedChangeSortingLayerNAME);
        v("dragSortingLayerName", dragSortingLayerName);
        v("layerNameAfterDropCorrect", layerNameAfterDropCorrect);
        v("objValue", objValue);
        v("useDragParentSize", useDragParentSize);
        v("isNeedChangeSize", isNeedChangeSize);
        v("size_CurrentTarget", size_CurrentTarget);
        v("size_Drag", size_Drag);
        v("size_End", size_End);
        v("isIAmClone", isIAmClone);
        v("isNeedChangeRotate", isNeedChangeRotate);
        v("isNeedChangeRotateWhileDrag", isNeedChangeRotateWhileDrag);
        v("angleWhileDrag", angleWhileDrag);
        v("defaultAngleWhileDrag", defaultAngleWhileDrag);
        v("useIEScaleHelper", useIEScaleHelper);
        v("vDeltaDragPos", vDeltaDragPos);
        v("speedMoveToCorrectPlace", speedMoveToCorrectPlace);
    }
    // Dumps only: set on creation and by the engine, never by scene files.
    template <class V> void State(V& v) {
        v("ieCurrentMover", ieCurrentMover);
        v("size_Default", size_Default);
        v("defaultIsNeedChangeRotateWhileDrag", defaultIsNeedChangeRotateWhileDrag);
        v("targetAngleWhileDrag", targetAngleWhileDrag);
        v("animHelper", animHelper);
        v("defaultScale", defaultScale);
        v("isIeHelperActiveNow", isIeHelperActiveNow);
        v("pauseIEHelper", pauseIEHelper);
        v("deltaScelaHelper", deltaScelaHelper);
        v("lastParent", lastParent);
    }

    float Size_CurrentTarget() const { return size_CurrentTarget; }
    void Size_CurrentTarget(float value) { size_CurrentTarget = value; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Prepares a pick-up; returns the item that is to move (this one, or a new copy).
    DragGame_Child* DragStart();
    void SetState(DragGame_Child_State _state, DragGame_Parent* _dgp = nullptr);
    // Arrival home after a wrong drop.
    void ReturnedBack();
    void SetTemp__OrderInLayer();
    void SetTemp__SortingLayer();
    void SetTemp__SortingLayer(const std::string& _name);
    void ReturnDefault__OrderInLayer();
    void ReturnDefault__SortingLayer();
    void SetDropCorrect__OrderInLayer(DragGame_Parent* _DragGame_Parent);
    void SetDropCorrect_SortingLayerName();
    void SetManual__OrderInLayer(int _orderInLayer);
    void UpdateDefaultLayerParams();
    void TurnOffSpriterenderers(bool _enabled);
    void TurnMyCollider(bool _on);
    void StoreAgainDefaultPosition();
    void EnableDisableHelper(bool _enable);
    void StartStopIEHelper(bool _enable);
    void SetIEHelperPause(bool _on);
    void DoManualDropCorrectRotate(dressup::Quaternion _rot);
    void SetTargetParents(const std::vector<dressup::Ref<DragGame_Parent>>& _list_targetParents);

private:
    void InitDefaultOrderInLayer();
    void DropCorret(DragGame_Parent* _DragGame_Parent);
    void DoDropCorrectRotate(dressup::Transform* _tr);
    void CheckStatusIEHelper();
    // The copy's home marker goes under this item's parent, at this item's home.
    void PlaceCopyHome(DragGame_Child& copy) const;

    float size_Default = 1;
    bool defaultIsNeedChangeRotateWhileDrag = false;
    dressup::Vector3 targetAngleWhileDrag;
    dressup::Ref<dressup::Animator> animHelper;
    dressup::Vector3 defaultScale{1, 1, 1};
    bool isIeHelperActiveNow = false;
    bool pauseIEHelper = false;
    float deltaScelaHelper = 0.1f;
    dressup::Ref<dressup::Transform> lastParent;
};

}  // namespace Quorvin

namespace dressup {

template <>
struct JsonCodec<Quorvin::DragSource> {
    static void Write(ordered_json& out, const Quorvin::DragSource& value, JsonWriteContext& ctx);
    static bool Read(const ordered_json& j, Quorvin::DragSource& value, JsonReadContext& ctx);
};

}  // namespace dressup
