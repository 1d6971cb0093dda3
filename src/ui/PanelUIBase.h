// PanelUIBase: the pop-up windows. A panel finds its parts by name among its own object and its
// descendants (inactive ones included): the body is the object whose name contains "Obj", the
// standard buttons are "ButtonMenu", "ButtonCancel", "ButtonSave" and "ButtonAgain". The body is
// hidden on creation, shown with its appear trigger at the end of the frame and hidden 0.2 s after
// it is asked to, so its close animation can play. A body with a dim backdrop is a modal window
// (ModalWindows) while it is shown.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/Animator.h"
#include "platform/routine/Routine.h"

class PanelUIBase : public dressup::Component {
public:
    using Save = dressup::Event<>;
    // Which standard button closed a panel; shared by every panel.
    static inline Save OnSave;
    static inline Save OnAgain;
    static inline Save OnCancel;

    // The body: inactive while the panel is hidden.
    dressup::Ref<dressup::SceneObject> PanelObj;
    // The body's animator; "Trigger" plays the appear animation.
    dressup::Ref<dressup::Animator> anim;

    template <class V> void Fields(V&) {}
    // Dumps only: both are found on creation.
    template <class V> void State(V& v) {
        v("PanelObj", PanelObj);
        v("anim", anim);
    }

    void OnCreate() override;
    virtual void AwakeOther() {}
    virtual void InitPanelObj();
    virtual void ShowHide(bool _show);
    virtual dressup::Routine IeDelayAppear();
    virtual dressup::Routine IeDelay();
    virtual dressup::Routine OnButtonSave();
    virtual dressup::Routine OnButtonAgain();
    virtual dressup::Routine OnButtonCancel();
    virtual dressup::Routine OnButtonMenu();

    // Seconds a standard button waits before it acts (its press feedback shows first).
    static constexpr float kButtonDelay = 0.06f;
    // Seconds the body stays visible after a hide request.
    static constexpr float kHideDelay = 0.2f;

protected:
    // Visits the panel's object and its descendants, inactive ones included, parents first.
    template <class F> void WalkPanel(F&& visit) {
        sceneObject().WalkTree(true, [&](const dressup::SceneObject& o) {
            visit(const_cast<dressup::SceneObject&>(o));
            return true;
        });
    }
    // The interface text of the last object named exactly `objectName`, or none.
    template <class T> dressup::Ref<T> FindNamed(const std::string& objectName) {
        dressup::Ref<T> found;
        WalkPanel([&](dressup::SceneObject& o) {
            if (o.name == objectName) found = o.GetComponent<T>();
        });
        return found;
    }

private:
    static inline dressup::ResetHook resetChannels_{[] {
        OnSave.Clear();
        OnAgain.Clear();
        OnCancel.Clear();
    }};
};
