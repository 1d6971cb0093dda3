/*
 * Keeps the camera drifting in legs: StartMove sets a target, and the camera's arrival event calls
 * StartMove again. A selection does not start a leg itself; it sends the camera to the origin and
 * swaps curBackgroundItem, so the next arrival draws its point from the new background. Both
 * events are class-level channels, so they are subscribed to only while the component is enabled.
 */
#include "camera/BackgroundController.h"

#include "camera/CameraController.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "toolkit/TransformExtender.h"
#include "ui/ButtonBackground.h"

using namespace dressup;

void BackgroundController::OnEnable() {
    CameraController::OnMoveFinished.Add(this, &BackgroundController::CameraController_OnMoveFinished);
    ButtonBackground::OnBGSelect.Add(this, &BackgroundController::ButtonBackground_OnBGSelect);
}

void BackgroundController::OnDisable() {
    CameraController::OnMoveFinished.Remove(this, &BackgroundController::CameraController_OnMoveFinished);
    ButtonBackground::OnBGSelect.Remove(this, &BackgroundController::ButtonBackground_OnBGSelect);
}

void BackgroundController::OnStart() {
    TakeSavedBackground();
    // The saved choice is taken before this, so after hiding every item only the final current
    // background is switched on again.
    for (BackgroundItem* item : GetComponentsInChildren<BackgroundItem>(true)) item->sceneObject().SetActive(false);
    if (curBackgroundItem) curBackgroundItem->sceneObject().SetActive(true);
    StartMove();
}

void BackgroundController::TakeSavedBackground() {
    const std::string key = SavedKey(SceneManager::ActiveSceneName());
    const std::string saved = Prefs::GetString(key);
    // Nothing saved for this scene: curBackgroundItem keeps the value from the scene data, and no
    // error is logged.
    if (saved.empty()) return;
    for (BackgroundItem* item : GetComponentsInChildren<BackgroundItem>(true)) {
        if (item->sceneObject().name != saved) continue;
        curBackgroundItem = item;
        return;
    }
    Log::Error("BackgroundController: the saved background \"" + saved + "\" (" + key +
                   ") is not one of this scene's; the scene's own is shown",
               this);
}

void BackgroundController::StartMove() {
    CameraController* cam = CameraController::instance.Get();
    if (!cam || !curBackgroundItem) {
        Log::Error("BackgroundController: no camera controller or no current background, so the camera does not drift", this);
        return;
    }
    // The position is drawn before the speed.
    cam->SetTarget(curBackgroundItem->GetRandomPos());
    cam->SetSpeedMove(curBackgroundItem->GetRandomSpeed());
    cam->SetCameraMovementType(curBackgroundItem->GetMoveType());
    // The camera controller starts with moving switched off, so without this the new target would
    // have no effect.
    cam->AllowMove(true);
}

void BackgroundController::CameraController_OnMoveFinished() { StartMove(); }

void BackgroundController::ButtonBackground_OnBGSelect(BackgroundItem* b) {
    // Selecting the background already shown changes nothing: no fade, no save and no event.
    if (!b || b == curBackgroundItem.Get()) return;
    // Back to the origin first; the arrival starts the new background's first leg.
    if (CameraController* cam = CameraController::instance.Get()) cam->SetTarget(0.0f, 0.0f);
    TransformExtender::SetColor(&b->transform(), 0, 1);
    b->sceneObject().SetActive(true);
    TransformExtender::LerpColor(&b->transform(), 1.0f, 1.2f);
    if (BackgroundItem* old = curBackgroundItem.Get()) {
        // Colour fades announce no completion, so this runs only after a later move of the same
        // tween component; until then the old background stays active at alpha 0.
        TransformItem* fade = TransformExtender::LerpColor(&old->transform(), 0.0f, 1.0f);
        TransformExtender::OnComplete(fade, [](TransformItem* ti) {
            if (ti) ti->sceneObject().SetActive(false);
        });
    }
    // Read before the field is overwritten, for the event below; it is null when no background was
    // shown.
    BackgroundItem* before = curBackgroundItem.Get();
    curBackgroundItem = b;
    Prefs::SetString(SavedKey(SceneManager::ActiveSceneName()), b->sceneObject().name);
    OnBackgroundChanged.Invoke(before, b);
}
