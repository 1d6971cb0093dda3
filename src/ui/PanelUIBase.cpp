/*
 * Creation wires the named buttons, finds and hides the body, then calls AwakeOther, which runs
 * after the lookup of PanelObj and anim. A press starts that button's routine, which for save,
 * again and cancel waits, asks ShowHide to hide the panel and raises the matching channel. Showing
 * and hiding each start a routine that finishes the job later.
 */
#include "ui/PanelUIBase.h"

#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "toolkit/ModalWindows.h"

using namespace dressup;

void PanelUIBase::OnCreate() {
    WalkPanel([this](SceneObject& o) {
        Routine (PanelUIBase::*routine)() = nullptr;
        if (o.name == "ButtonMenu") routine = &PanelUIBase::OnButtonMenu;
        else if (o.name == "ButtonCancel") routine = &PanelUIBase::OnButtonCancel;
        else if (o.name == "ButtonSave") routine = &PanelUIBase::OnButtonSave;
        else if (o.name == "ButtonAgain") routine = &PanelUIBase::OnButtonAgain;
        else return;
        UIButton* button = o.GetComponent<UIButton>();
        if (!button) {
            Log::Error("PanelUIBase: \"" + o.name + "\" has no UIButton, so it cannot close the panel", this);
            return;
        }
        // The member pointer calls a virtual method, so a subclass's override of the button
        // routine runs.
        button->onClick.Add(*this, [this, routine] { StartRoutine((this->*routine)()); });
    });
    InitPanelObj();
    AwakeOther();
}

void PanelUIBase::InitPanelObj() {
    WalkPanel([this](SceneObject& o) {
        if (o.name.find("Obj") == std::string::npos) return;
        o.SetActive(false);
        // Every match is switched off, but the last one visited becomes the body.
        PanelObj = &o;
        anim = o.GetComponent<Animator>();
    });
    // A body with a backdrop that takes presses is a modal window: nothing behind it may act.
    if (PanelObj)
        if (const UIImage* backdrop = PanelObj->GetComponent<UIImage>(); backdrop && backdrop->raycastTarget)
            ModalWindows::Add(*PanelObj);
    if (!PanelObj) Log::Error("PanelUIBase: no descendant whose name contains \"Obj\", so the panel has no body", this);
}

void PanelUIBase::ShowHide(bool _show) {
    if (_show) {
        if (PanelObj) PanelObj->SetActive(true);
        StartRoutine(IeDelayAppear());
    } else {
        StartRoutine(IeDelay());
    }
}

Routine PanelUIBase::IeDelayAppear() {
    co_await EndOfFrame{};
    if (anim) anim->SetTrigger("Trigger");
}

Routine PanelUIBase::IeDelay() {
    co_await Seconds{kHideDelay};
    if (PanelObj) PanelObj->SetActive(false);
}

Routine PanelUIBase::OnButtonSave() {
    co_await Seconds{kButtonDelay};
    ShowHide(false);
    // ShowHide(false) here only starts the 0.2 s wait, so listeners hear this while the body is
    // still visible.
    OnSave.Invoke();
}

Routine PanelUIBase::OnButtonAgain() {
    co_await Seconds{kButtonDelay};
    ShowHide(false);
    OnAgain.Invoke();
}

Routine PanelUIBase::OnButtonCancel() {
    co_await Seconds{kButtonDelay};
    ShowHide(false);
    OnCancel.Invoke();
}

// Waits only: the panel stays open and no channel is raised unless a subclass overrides this.
Routine PanelUIBase::OnButtonMenu() { co_await Seconds{kButtonDelay}; }
