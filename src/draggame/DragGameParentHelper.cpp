/*
 * Gathers the drop targets found at creation and moves them between a lit and a dimmed alpha with
 * colour routines. Creation only fills the list, and the first enable starts the quick dim. Later
 * calls pick targets by pointer, name fragment or object subtree, light those not yet taken, and
 * pair the fade with the target's own SetHelper flag.
 */
#include "draggame/DragGameParentHelper.h"

#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"
#include "toolkit/Helpers.h"
#include "toolkit/TweenRoutines.h"

namespace Quorvin {

using namespace dressup;

namespace {
constexpr float kFadeSpeed = 2.0f;
constexpr float kStartFadeSpeed = 100.0f;  // practically at once
}  // namespace

void DragGameParentHelper::OnCreate() {
    instance = this;
    for (DragGame_Parent* target : FindObjectsOfType<DragGame_Parent>()) list_DragGame_Parent.emplace_back(target);
    dimPending_ = true;
}

// Routines cannot start before the component is enabled, which follows creation at once.
void DragGameParentHelper::OnEnable() {
    if (!dimPending_) return;
    // Cleared before the loop so that a later disable and enable does not dim targets that are lit
    // by then.
    dimPending_ = false;
    for (const auto& target : list_DragGame_Parent)
        if (target) StartRoutine(StaticParams::LerpColor(&target->sceneObject(), NotActiveHelperAlpha, kStartFadeSpeed));
}

// Limits the pointer forms to targets found at creation; the by-object forms search the subtree
// afresh and skip this test.
bool DragGameParentHelper::Listed(const DragGame_Parent* target) const {
    for (const auto& r : list_DragGame_Parent)
        if (r.Get() == target) return true;
    return false;
}

void DragGameParentHelper::Light(DragGame_Parent& target) {
    StartRoutine(StaticParams::LerpColor(&target.sceneObject(), activeHelperAlpha, kFadeSpeed));
    target.SetHelper(true);
}

// Leaves the SetHelper flag alone. Callers clear it themselves, so with _dim false a hint stops
// while the alpha stays.
void DragGameParentHelper::Dim(DragGame_Parent& target) {
    StartRoutine(StaticParams::LerpColor(&target.sceneObject(), NotActiveHelperAlpha, kFadeSpeed));
}

void DragGameParentHelper::SetHelperOneElement(const std::string& _name) {
    // A substring match: "Hat" lights both "Hat" and "Hat_2", and an empty name matches every
    // target.
    for (const auto& target : list_DragGame_Parent)
        if (target && target->name().find(_name) != std::string::npos && !target->isParentTaken) Light(*target);
}

void DragGameParentHelper::SetHelperOneElement(DragGame_Parent* _target) {
    if (_target && Listed(_target) && !_target->isParentTaken) Light(*_target);
}

void DragGameParentHelper::StopHelperOneElement(DragGame_Parent* _target, bool _dim) {
    if (!_target || !Listed(_target)) return;
    if (_dim) Dim(*_target);
    _target->SetHelper(false);
}

void DragGameParentHelper::SetHelperForAll() {
    for (const auto& target : list_DragGame_Parent)
        if (target && !target->isParentTaken) Light(*target);
}

void DragGameParentHelper::SetHelperForAllInObject(const std::string& _name) { SetHelperForAllInObject(Helpers::Find(_name)); }

void DragGameParentHelper::SetHelperForAllInObject(SceneObject* _obj) {
    if (!_obj) return;
    for (DragGame_Parent* target : _obj->GetComponentsInChildren<DragGame_Parent>(false))
        if (!target->isParentTaken) Light(*target);
}

void DragGameParentHelper::StopHelperForAllInObject(const std::string& _name, bool _dim) {
    SceneObject* obj = Helpers::Find(_name);
    if (!obj) return;
    // Taken targets are included, unlike when lighting, so one filled while lit is also reset.
    for (DragGame_Parent* target : obj->GetComponentsInChildren<DragGame_Parent>(false)) {
        if (_dim) Dim(*target);
        target->SetHelper(false);
    }
}

}  // namespace Quorvin
