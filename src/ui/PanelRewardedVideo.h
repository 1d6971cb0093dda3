// PanelRewardedVideo: the rewarded-video offer. Placeholder with only what the game buttons
// call; the modal panels' owner completes it. Its body is the descendant whose name contains
// "Obj"; its message is the interface text named "TextMessage".
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/UI.h"

class PanelRewardedVideo : public dressup::Component {
public:
    static inline dressup::Ref<PanelRewardedVideo> instance;
    dressup::Ref<dressup::SceneObject> PanelObj;
    dressup::Ref<dressup::UIText> _textMessage;

    void OnCreate() override {
        instance = this;
        sceneObject().WalkTree(true, [this](const dressup::SceneObject& o) {
            auto& obj = const_cast<dressup::SceneObject&>(o);
            if (obj.name.find("Obj") != std::string::npos) {
                obj.SetActive(false);
                PanelObj = &obj;
            }
            if (obj.name == "TextMessage") _textMessage = obj.GetComponent<dressup::UIText>();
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
    void SetText(const std::string& message) {
        if (_textMessage) _textMessage->text = message;
    }

private:
    dressup::Routine IeDelay() {
        co_await dressup::Seconds{0.2f};
        if (PanelObj) PanelObj->SetActive(false);
    }
};
