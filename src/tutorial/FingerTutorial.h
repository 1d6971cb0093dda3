// FingerTutorial: the run-wide service that makes finger hints from one template. Its object,
// "__FingerTutorial__", is made once per run after the first scene has loaded and survives
// scene loads; the hints themselves live in the scene that shows them.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "tutorial/FingerTutorialObj.h"

namespace dressup {
struct Template;
}

class FingerTutorial : public dressup::Component {
public:
    static constexpr const char* kFingerPath = "FingerTutorial/Prefabs/Finger";

    // The finger, loaded at start-up.
    static inline const dressup::Template* src_fingerTutorialObj = nullptr;
    // The live hints.
    static inline std::vector<dressup::Ref<FingerTutorialObj>> list_fingerTutorialObjs;

    // Dumps only: the class-level template and live hints.
    template <class V> void State(V& v) {
        v("src_fingerTutorialObj", src_fingerTutorialObj);
        v("list_fingerTutorialObjs", list_fingerTutorialObjs);
    }

    void OnEnable() override;
    void OnDisable() override;

    // A drag hint from startPos to endPos, already playing; none without the finger template.
    static FingerTutorialObj* PlayDragAndDrop(dressup::Transform* startPos, dressup::Transform* endPos);
    // A tap hint on startPos, already playing; none without the finger template.
    static FingerTutorialObj* PlayTap(dressup::Transform* startPos);
    // Stops and destroys every live hint, without announcing them.
    static void StopAll();

    // Start-up hook (after the first scene has loaded).
    static void CreateAtStartup();

private:
    template <class T> static FingerTutorialObj* MakeHint();
    void FingerTutorialObj_OnFinishedPlaying(FingerTutorialObj* fingerTutorialObj);
    // The template and list belong to the run that loaded them.
    static inline dressup::ResetHook resetClassState_{[] {
        src_fingerTutorialObj = nullptr;
        list_fingerTutorialObjs.clear();
    }};
};
