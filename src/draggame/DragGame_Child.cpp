/*
 * Runs one draggable item: its home position, its scale and rotation, its render order, its hint
 * pulse and the copies it hands out. Creation and start record the resting values; after that
 * SetState mostly sets goals, and OnFrame eases the transform towards them. DragStart returns the
 * item that is really dragged, which may be a new copy, so callers must go on with the returned
 * pointer. The order and layer methods share list_orderParams, which pairs each sprite with the
 * values it had when recorded and makes a reset possible. The codec at the end stores a copy
 * source as either a scene object or a template.
 */
#include "draggame/DragGame_Child.h"

#include <algorithm>

#include "draggame/DragGame.h"
#include "draggame/DragGame_Parent.h"
#include "layers/LayerElement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/SceneData.h"
#include "ui/ScrollerPanelController.h"

namespace Quorvin {

using namespace dressup;

// ---------------------------------------------------------------- creation and start

void DragGame_Child::OnCreate() {
    // Home is a separate object beside the item, not below it, so it stays put while the item is
    // dragged and must be destroyed separately.
    SceneObject& marker = Engine::Get().CreateObject(name() + "_defaultPosition");
    marker.transform().SetPosition(transform().position());
    marker.transform().SetParent(transform().parent(), true);
    defaultPosition = &marker.transform();
    defaultScale = transform().localScale();
    // The hint pulse grows the item by a tenth of its resting scale: 0.5 gives a step of 0.05.
    deltaScelaHelper = defaultScale.x / 10.0f;
    // A correct drop clears the live flag; this copy lets SetState restore it when the item goes
    // back.
    defaultIsNeedChangeRotateWhileDrag = isNeedChangeRotateWhileDrag;
}

void DragGame_Child::OnStart() {
    size_Default = transform().localScale().x;
    // A clone is skipped because DragStart may already have raised its sprites, and recording now
    // could take drag values for defaults.
    if (!isIAmClone) InitDefaultOrderInLayer();
    if (isNeedChangeSize) {
        size_CurrentTarget = size_Default;
        // A drag size of zero means "no change while dragged".
        if (size_Drag == 0) size_Drag = size_Default;
    }
    targetAngleWhileDrag = transform().localEulerAngles();
    defaultAngleWhileDrag = targetAngleWhileDrag;
    if (curDragChildType == ClickChildType::twoPointClick || curDragChildType == ClickChildType::dragAndDoubleClick)
        useIEScaleHelper = true;
}

// ---------------------------------------------------------------- every frame: scale, then rotation

void DragGame_Child::OnFrame() {
    const float dt = Time::deltaTime();
    Transform& tr = transform();
    const float s = tr.localScale().x;
    float next = s;
    bool write = false;
    // The pulse comes before ordinary resizing and shares size_CurrentTarget with it, so the two
    // must not run in the same frame.
    if (isIeHelperActiveNow && useIEScaleHelper && !pauseIEHelper) {
        const float d = defaultScale.x;
        // Near either end the goal flips, and in between the last goal stands. With d = 1, below
        // 1.01 the goal is 1.1 and above 1.09 it is 1; at half of d per second, one swing takes
        // about 0.2 seconds.
        if (s < d + d * 0.01f) size_CurrentTarget = d + deltaScelaHelper;
        else if (s > d + deltaScelaHelper - d * 0.01f) size_CurrentTarget = d;
        next = MoveTowards(s, size_CurrentTarget, dt * d * 0.5f);
        write = true;
    } else if (isNeedChangeSize) {
        // Covers a share of the remaining gap, so the change slows down as it nears the goal: at
        // dt = 0.02 each frame closes 4 percent of it.
        next = Lerp(s, size_CurrentTarget, 2.0f * dt);
        write = true;
    }
    // Most items rest at their size: skip the write (and the transform invalidation) then.
    if (write) {
        const Vector3 cur = tr.localScale();
        // The scale is written as uniform: y and z take the value worked out from x.
        if (cur.x != next || cur.y != next || cur.z != next) tr.SetLocalScale({next, next, next});
    }
    if (isNeedChangeRotateWhileDrag || isNeedChangeRotate) {
        const Quaternion goal = Quaternion::Euler(targetAngleWhileDrag);
        const Quaternion cur = tr.localRotation();
        // Uses the same easing as the scale, multiplied by speedMoveToCorrectPlace; goals are kept
        // as Euler angles and turned into a quaternion each frame.
        if (!(cur == goal)) tr.SetLocalRotation(Quaternion::Lerp(cur, goal, 2.0f * dt * speedMoveToCorrectPlace));
    }
}

// ---------------------------------------------------------------- states

void DragGame_Child::SetState(DragGame_Child_State _state, DragGame_Parent* _dgp) {
    // Each case sets the goals that OnFrame then follows. The hint check after the switch must
    // come last, since it reads the currentState left by the case.
    switch (_state) {
        case DragGame_Child_State::defaultState:
        case DragGame_Child_State::dropWrong:
            currentState = _state;
            size_CurrentTarget = size_Default;
            targetAngleWhileDrag = defaultAngleWhileDrag;
            isNeedChangeRotateWhileDrag = defaultIsNeedChangeRotateWhileDrag;
            if (_state == DragGame_Child_State::dropWrong) {
                // The item goes back under the parent of its home marker, since the drag may have
                // moved it elsewhere in the tree.
                if (defaultPosition) transform().SetParent(defaultPosition->parent(), true);
                for (auto& rec : list_orderParams)
                    if (rec.currentSprite) rec.currentSprite->sortingLayerName = "UI";
            }
            break;
        case DragGame_Child_State::drag:
            currentState = _state;
            size_CurrentTarget = size_Drag;
            targetAngleWhileDrag = {0, 0, static_cast<float>(angleWhileDrag)};
            break;
        case DragGame_Child_State::dropCorrect:
            currentState = _state;
            // With this flag off, OnFrame goes on turning the item only if isNeedChangeRotate is
            // set, which is also the condition for taking the target's angle.
            isNeedChangeRotateWhileDrag = false;
            if (isNeedChangeRotate && _dgp) DoDropCorrectRotate(&_dgp->transform());
            isItemOnPanel = false;
            placed = true;
            // May put currentState back to default, so this call has to follow the assignment
            // above.
            DropCorret(_dgp);
            break;
    }
    CheckStatusIEHelper();
}

void DragGame_Child::DropCorret(DragGame_Parent* _DragGame_Parent) {
    currentParentHoldMe = _DragGame_Parent;
    // An item that may be dragged again goes straight back to the default state, so after a
    // correct drop its hint is not paused; placed still tells that it has been dropped.
    currentState = isAllowDragAgain ? DragGame_Child_State::defaultState : DragGame_Child_State::dropCorrect;
    if (isNeedChangeRotate && _DragGame_Parent) DoDropCorrectRotate(&_DragGame_Parent->transform());
    // Without a target, or when the target's size is not wanted, the item ends at size_End.
    // OnFrame applies the goal only if isNeedChangeSize is set.
    size_CurrentTarget = (useDragParentSize && _DragGame_Parent) ? _DragGame_Parent->defaultScale.x : size_End;
}

void DragGame_Child::ReturnedBack() {
    SetState(DragGame_Child_State::defaultState);
    if (GetComponentInParent<ScrollerPanelController>()) isItemOnPanel = true;
    if (deleteMeAfterDropWrong) {
        // Listeners are told before the destruction, while the item and its home still exist. The
        // marker is destroyed by hand because it is not a child of the item.
        OnDeleteReturnedChild.Invoke(this);
        if (defaultPosition) Destroy(&defaultPosition->sceneObject());
        Destroy(&sceneObject());
    }
}

void DragGame_Child::DoDropCorrectRotate(Transform* _tr) { targetAngleWhileDrag = _tr->localEulerAngles(); }

void DragGame_Child::DoManualDropCorrectRotate(Quaternion _rot) { targetAngleWhileDrag = _rot.EulerAngles(); }

void DragGame_Child::SetTargetParents(const std::vector<Ref<DragGame_Parent>>& _list_targetParents) {
    list_TargetParents = _list_targetParents;
}

// ---------------------------------------------------------------- pick-up and copies

void DragGame_Child::PlaceCopyHome(DragGame_Child& copy) const {
    // Gives the copy the same home as this item, so a wrong drop sends it back to the original's
    // slot and not to where it was created. The marker's name is built from the copy's name, so
    // the copy must be renamed first.
    if (!copy.defaultPosition) return;
    Transform& home = *copy.defaultPosition;
    home.sceneObject().name = copy.name() + "_defaultPosition";
    home.SetParent(transform().parent(), true);
    if (defaultPosition) home.SetLocalPosition(defaultPosition->localPosition());
}

DragGame_Child* DragGame_Child::DragStart() {
    // The item itself is dragged when it is single-use, or when it is a clone without a copy
    // source. A clone that has a source still produces further copies if isMultipleUse is set.
    if (!isMultipleUse || (!srcDragObject && isIAmClone)) {
        SetTemp__OrderInLayer();
        SetTemp__SortingLayer();
        if (isAllowDragAgain) placed = false;
        return this;
    }
    DragGame_Child* copy = nullptr;
    if (srcDragObject) {
        SceneObject* made = nullptr;
        Vector3 sourceScale{1, 1, 1};
        std::string sourceName;
        // A scene object is preferred over a template. Scale and name are read from the source
        // here because they are put on the copy further down.
        if (srcDragObject.object) {
            const SceneObject& src = *srcDragObject.object;
            sourceScale = src.transform().localScale();
            sourceName = src.name;
            made = Instantiate(src, nullptr, false);
        } else {
            made = Instantiate(srcDragObject.templ, transform().position(), Quaternion::Identity());
            if (made) {
                sourceScale = made->transform().localScale();
                sourceName = srcDragObject.templ->name;
            }
        }
        copy = made ? made->GetComponent<DragGame_Child>() : nullptr;
        if (!copy) {
            Log::Error("DragStart: the copy of " + sourceName + " has no DragGame_Child; the item itself is dragged", this);
            // A copy that cannot be dragged is removed, and the item takes its place with the same
            // raised order and layer as in a plain pick-up.
            if (made) Destroy(made);
            SetTemp__OrderInLayer();
            SetTemp__SortingLayer();
            return this;
        }
        made->name = sourceName;
        // The copy is detached first, so the source's local scale set below is applied without a
        // parent's scale on top.
        made->transform().SetParent(nullptr, true);
        made->transform().SetPosition(transform().position());
        made->transform().SetLocalScale(sourceScale);
        made->transform().SetLocalRotation(transform().localRotation());
        PlaceCopyHome(*copy);
        copy->SetTemp__OrderInLayer();
        copy->SetTemp__SortingLayer();
        copy->isItemOnPanel = isItemOnPanel;
        copy->size_Drag = size_Drag;
    } else {
        SceneObject* made = Instantiate(sceneObject(), transform().parent(), true);
        copy = made ? made->GetComponent<DragGame_Child>() : nullptr;
        if (!copy) return this;
        made->name = name() + "_Clone";
        made->transform().SetPosition(transform().position());
        made->transform().SetLocalScale(transform().localScale());
        made->transform().SetLocalRotation(transform().localRotation());
        PlaceCopyHome(*copy);
        // Marks the copy so that, having no source of its own, it is dragged itself at the next
        // press instead of being cloned again.
        copy->isIAmClone = true;
        copy->SetTemp__OrderInLayer();
        copy->SetTemp__SortingLayer();
        copy->curDragChildType = curDragChildType;
        copy->isAllowDragAgain = isAllowDragAgain;
    }
    // Raised only when a copy was made, after it has been named, placed and given its home; the
    // copy comes first, the original second.
    OnCloneCreated.Invoke(copy, this);
    return copy;
}

// ---------------------------------------------------------------- render order

void DragGame_Child::InitDefaultOrderInLayer() {
    // Records once, so later calls cannot overwrite the defaults with values from a drag.
    if (!list_orderParams.empty()) return;
    UpdateDefaultLayerParams();
}

void DragGame_Child::UpdateDefaultLayerParams() {
    // Takes the present orders and layers as the new defaults, so call it while the item is at
    // rest.
    list_orderParams.clear();
    for (SpriteRenderer* sr : GetComponentsInChildren<SpriteRenderer>(true))
        list_orderParams.push_back({sr->sortingOrder, sr, sr->sortingLayerName});
}

void DragGame_Child::SetTemp__OrderInLayer() {
    // Adds to the current order, so calls pile up: with an offset of 100, order 3 becomes 103,
    // then 203. Reset the order between pick-ups.
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder += dragOrderInLayer;
}

void DragGame_Child::SetTemp__SortingLayer() {
    if (isNeedChangeSortingLayerNAME) SetTemp__SortingLayer(dragSortingLayerName);
}

void DragGame_Child::SetTemp__SortingLayer(const std::string& _name) {
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingLayerName = _name;
}

void DragGame_Child::ReturnDefault__OrderInLayer() {
    // Orders are left alone if the item or its direct parent has a LayerElement; higher ancestors
    // are not looked at.
    if (GetComponent<LayerElement>()) return;
    if (Transform* p = transform().parent(); p && p->sceneObject().GetComponent<LayerElement>()) return;
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder = rec.defaultOrderInLayer;
}

void DragGame_Child::ReturnDefault__SortingLayer() {
    if (!isNeedChangeSortingLayerNAME) return;
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingLayerName = rec.defaultSortingLayerName;
}

void DragGame_Child::SetDropCorrect__OrderInLayer(DragGame_Parent* _DragGame_Parent) {
    if (GetComponent<LayerElement>()) return;
    if (useDragParentOrder && _DragGame_Parent && _DragGame_Parent->GetComponentInChildren<SpriteRenderer>(true)) {
        InitDefaultOrderInLayer();
        int ownTop = 0;
        for (const auto& rec : list_orderParams) ownTop = std::max(ownTop, rec.defaultOrderInLayer);
        // A target whose sprites are all hidden has no top; the item's own top keeps it drawn.
        const int top = _DragGame_Parent->GetMaxOrderValue(ownTop);
        // Sorting puts the lowest default first, to serve as the base. With defaults 2 and 5 and a
        // target top of 10, the sprites get 11 and 14: above the target, with their spacing kept.
        std::stable_sort(list_orderParams.begin(), list_orderParams.end(),
                         [](const OrdersLayerParams& a, const OrdersLayerParams& b) {
                             return a.defaultOrderInLayer < b.defaultOrderInLayer;
                         });
        if (list_orderParams.empty()) return;
        const int base = list_orderParams.front().defaultOrderInLayer;
        for (auto& rec : list_orderParams)
            if (rec.currentSprite) rec.currentSprite->sortingOrder = top + 1 + (rec.defaultOrderInLayer - base);
        return;
    }
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder = rec.defaultOrderInLayer;
}

void DragGame_Child::SetDropCorrect_SortingLayerName() {
    SetTemp__SortingLayer(isNeedChangeSortingLayerNAME ? layerNameAfterDropCorrect : std::string("Default"));
}

void DragGame_Child::SetManual__OrderInLayer(int _orderInLayer) {
    // Counts from the recorded default, not the current order, so repeated calls do not add up.
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder = _orderInLayer + rec.defaultOrderInLayer;
}

void DragGame_Child::TurnOffSpriterenderers(bool _enabled) {
    // The argument is the new enabled state: true shows the sprites, false hides them.
    for (auto& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->SetEnabled(_enabled);
}

void DragGame_Child::TurnMyCollider(bool _on) {
    // Affects a box collider only; an item with another collider shape is left unchanged.
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(_on);
}

void DragGame_Child::StoreAgainDefaultPosition() {
    if (!defaultPosition) return;
    const Vector3 p = transform().position();
    // Depth is dropped, so a position of (3, 2, -5) is stored as (3, 2, 0).
    defaultPosition->SetPosition({p.x, p.y, 0});
}

// ---------------------------------------------------------------- hint

void DragGame_Child::EnableDisableHelper(bool _enable) {
    // The last animator whose object name contains "Helper" wins. If none is found this time, the
    // one remembered from an earlier call is used.
    for (Animator* a : GetComponentsInChildren<Animator>(false))
        if (a->sceneObject().name.find("Helper") != std::string::npos) animHelper = a;
    if (animHelper) animHelper->sceneObject().SetActive(_enable);
}

void DragGame_Child::StartStopIEHelper(bool _enable) {
    isIeHelperActiveNow = _enable;
    if (!_enable) return;
    if (DragGame::instance) DragGame::instance->StoreActiveChildHelper(this);
    Transform* parent = transform().parent();
    // The base scale is taken again only under a new parent, where local scale may differ. Under
    // the same parent it is kept, so a restart in mid-pulse at 1.08 still swings around 1 and does
    // not grow with every hint.
    if (parent != lastParent.Get()) {
        lastParent = parent;
        defaultScale = transform().localScale();
        deltaScelaHelper = defaultScale.x / 10.0f;
    }
}

void DragGame_Child::SetIEHelperPause(bool _on) {
    if (useIEScaleHelper) pauseIEHelper = _on;
}

void DragGame_Child::CheckStatusIEHelper() {
    // Two-point items leave the pause flag as it is, so being selected does not stop their pulse;
    // for the others, any state but the default pauses it.
    if (!isIeHelperActiveNow || curDragChildType == ClickChildType::twoPointClick || !useIEScaleHelper) return;
    pauseIEHelper = currentState != DragGame_Child_State::defaultState;
}

}  // namespace Quorvin

namespace dressup {

void JsonCodec<Quorvin::DragSource>::Write(ordered_json& out, const Quorvin::DragSource& value, JsonWriteContext& ctx) {
    // An object takes precedence if both are set, and no source is written as null.
    if (value.object) JsonCodec<Ref<SceneObject>>::Write(out, value.object, ctx);
    else if (value.templ) out = ordered_json{{"template", value.templ->resourcePath}};
    else out = nullptr;
}

// A live object of the same file (its path, or a copy's index) or a template's resource path.
bool JsonCodec<Quorvin::DragSource>::Read(const ordered_json& j, Quorvin::DragSource& value, JsonReadContext& ctx) {
    // Cleared first, so a failed read does not leave the old source behind.
    value = {};
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return true;
    if (j.is_object() && j.contains("template")) {
        if (!j["template"].is_string()) {
            ctx.Error("\"template\" must be a resource path");
            return false;
        }
        value.templ = Resources::Load<Template>(j["template"].get<std::string>());
        if (!value.templ) ctx.Error("template " + JsonExcerpt(j["template"]) + " could not be loaded");
        return value.templ != nullptr;
    }
    if (j.is_string()) {
        auto* load = dynamic_cast<LoadContext*>(&ctx);
        const std::string path = j.get<std::string>();
        // A path is tried as an object first and as a template second, so an object wins when both
        // exist. Outside a LoadContext, only the template is tried.
        if (load && load->FindByPath(path)) return JsonCodec<Ref<SceneObject>>::Read(j, value.object, ctx);
        value.templ = Resources::TryLoad<Template>(path);
        if (!value.templ) ctx.Error("\"" + path + "\" is neither an object of this file nor a template");
        return value.templ != nullptr;
    }
    // Any other form is left to the reference codec, which also decides whether it is valid.
    return JsonCodec<Ref<SceneObject>>::Read(j, value.object, ctx);
}

}  // namespace dressup
