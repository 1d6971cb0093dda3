// PanelLevelCompleted: the level-complete window. Placeholder with only what the level director
// calls; the modal panels' owner completes it. Its body is the descendant whose name contains
// "Obj"; its texts are the interface texts named "TextLevel" and "TextCoinsCollected".
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/UI.h"

class PanelLevelCompleted : public dressup::Component {
public:
    static inline dressup::Ref<PanelLevelCompleted> instance;
    dressup::Ref<dressup::SceneObject> PanelObj;
    dressup::Ref<dressup::UIText> TextLevel;
    dressup::Ref<dressup::UIText> TextCoinsCollected;

    void OnCreate() override {
        instance = this;
        sceneObject().WalkTree(true, [this](const dressup::SceneObject& o) {
            auto& obj = const_cast<dressup::SceneObject&>(o);
            if (obj.name.find("Obj") != std::string::npos) {
                obj.SetActive(false);
                PanelObj = &obj;
            }
            if (obj.name == "TextLevel") TextLevel = obj.GetComponent<dressup::UIText>();
            if (obj.name == "TextCoinsCollected") TextCoinsCollected = obj.GetComponent<dressup::UIText>();
            return true;
        });
    }
    void ShowHide(bool _show) {
        if (_show) {
            if (PanelObj) PanelObj->SetActive(true);
        } else {
            StartRoutine(IeDelay());
        }
    }
    PanelLevelCompleted* SetTextLevel(const std::string& text) {
        if (TextLevel) TextLevel->text = text;
        return this;
    }
    PanelLevelCompleted* SetTextCoinsCollected(const std::string& text) {
        if (TextCoinsCollected) TextCoinsCollected->text = text;
        return this;
    }

private:
    dressup::Routine IeDelay() {
        co_await dressup::Seconds{0.2f};
        if (PanelObj) PanelObj->SetActive(false);
    }
};
