/*
 * Loads one finger template at start-up and turns copies of it into playing hints. PlayDragAndDrop
 * and PlayTap both go through MakeHint, start the hint and put it in a static list. A hint leaves
 * that list when it announces its last pass, which the service object hears while enabled, or when
 * StopAll clears everything.
 */
#include "tutorial/FingerTutorial.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "tutorial/FingerDragAndDrop.h"
#include "tutorial/FingerTap.h"

using namespace dressup;

void FingerTutorial::CreateAtStartup() {
    src_fingerTutorialObj = Resources::Load<Template>(kFingerPath);
    // A failed load is only logged: the service object is still made, and each later request
    // returns null from MakeHint.
    if (!src_fingerTutorialObj)
        Log::Error(std::string("FingerTutorial: the finger template ") + kFingerPath + " could not be loaded; no hint is shown");
    SceneObject& o = Engine::Get().CreateObject("__FingerTutorial__");
    o.AddComponent<FingerTutorial>();
    Engine::Get().DontDestroyOnLoad(o);
}

void FingerTutorial::OnEnable() {
    FingerTutorialObj::OnFinishedPlaying.Add(this, &FingerTutorial::FingerTutorialObj_OnFinishedPlaying);
}

void FingerTutorial::OnDisable() {
    FingerTutorialObj::OnFinishedPlaying.Remove(this, &FingerTutorial::FingerTutorialObj_OnFinishedPlaying);
}

// Matches by address, so the hint must still exist when it announces itself. A hint that is not in
// the list is ignored.
void FingerTutorial::FingerTutorialObj_OnFinishedPlaying(FingerTutorialObj* hint) {
    auto it = std::find_if(list_fingerTutorialObjs.begin(), list_fingerTutorialObjs.end(),
                           [hint](const Ref<FingerTutorialObj>& h) { return h.Get() == hint; });
    if (it != list_fingerTutorialObjs.end()) list_fingerTutorialObjs.erase(it);
}

template <class T>
FingerTutorialObj* FingerTutorial::MakeHint() {
    if (!src_fingerTutorialObj) {
        Log::Error("FingerTutorial: no finger template, so no hint is shown");
        return nullptr;
    }
    SceneObject* copy = Instantiate(src_fingerTutorialObj);
    if (!copy) return nullptr;
    return &copy->AddComponent<T>();
}

FingerTutorialObj* FingerTutorial::PlayDragAndDrop(Transform* startPos, Transform* endPos) {
    FingerTutorialObj* hint = MakeHint<FingerDragAndDrop>();
    if (!hint) return nullptr;
    // The positions go in before Play, because the first step of the pass runs inside it and
    // already reads the start.
    hint->SetStartPos(startPos)->SetFinishPos(endPos)->Play();
    list_fingerTutorialObjs.emplace_back(hint);
    return hint;
}

FingerTutorialObj* FingerTutorial::PlayTap(Transform* startPos) {
    FingerTutorialObj* hint = MakeHint<FingerTap>();
    if (!hint) return nullptr;
    hint->SetStartPos(startPos)->Play();
    list_fingerTutorialObjs.emplace_back(hint);
    return hint;
}

void FingerTutorial::StopAll() {
    // Walks a copy, so a change to the shared list while hints are being stopped cannot upset the
    // loop.
    const std::vector<Ref<FingerTutorialObj>> hints = list_fingerTutorialObjs;
    for (const Ref<FingerTutorialObj>& hint : hints) {
        if (!hint || hint->isDestroying()) continue;
        hint->Stop();
        Destroy(hint->sceneObject());
    }
    // Stop and Destroy bypass End, so the finish handler removes nothing here and the list has to
    // be emptied by hand.
    list_fingerTutorialObjs.clear();
}
