/*
 * Compares the saved level with the button's target level, and lets that one test decide both the
 * look and the press. The look is set once, on start, while a press tests again. A press then
 * either opens the target scene through the loader or restarts the shake.
 */
#include "game/MapButtonPlay.h"

#include <cmath>
#include <string>

#include "audio/AudioController.h"
#include "game/MapTextLevel.h"
#include "game/ProgressController.h"
#include "game/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

namespace {
// A shake a child notices without it looking broken: a few degrees each way, dying out.
constexpr float kShakeSeconds = 0.45f;
constexpr float kShakeDegrees = 12;
constexpr float kShakeHz = 7;
const Color kStarReached{1, 1, 1, 1};
const Color kStarToGo{1, 1, 1, 0.45f};  // pale: a level still to go
}  // namespace

// Reaching the level is enough: target 3 is locked at level 2 and open at 3.
bool MapButtonPlay::IsLocked() const { return ProgressController::CurrentLevel() < targetLevel; }

void MapButtonPlay::OnStart() {
    const bool locked = IsLocked();
    UIImage* image = GetComponent<UIImage>();
    if (image && locked && spriteLocked) image->sprite = spriteLocked;
    const int reached = ProgressController::CurrentLevel();
    // Stars show only on a locked button; with level 2 saved, indexes 0 and 1 are full and index 2
    // is pale.
    for (std::size_t i = 0; i < list_stars.size(); ++i) {
        if (!list_stars[i]) continue;
        list_stars[i]->sceneObject().SetActive(locked);
        list_stars[i]->color = static_cast<int>(i) < reached ? kStarReached : kStarToGo;
    }
    MapTextLevel* caption = GetComponentInChildren<MapTextLevel>();
    if (!caption) return;
    if (locked) caption->SetText(std::to_string(targetLevel));
    else caption->ClearText();
}

void MapButtonPlay::OnButton() {
    ButtonBase::OnButton();
    if (IsLocked()) {
        AudioController::Play("locked").Group(StreamGroup::FX).Start();
        // Ends a shake still running, so that two routines never set the angle in turn.
        StopRoutine(ieShake);
        ieShake = StartRoutine(IeShake());
        return;
    }
    SceneLoader* loader = SceneLoader::instance.Get();
    if (!loader) {
        Log::Error("MapButtonPlay: no SceneLoader in the scene, so " + ScenesName(targetScene) + " is not opened", this);
        return;
    }
    loader->LoadScene(ScenesName(targetScene));
}

Routine MapButtonPlay::IeShake() {
    for (float t = 0; t < kShakeSeconds; t += Time::deltaTime()) {
        // Falls evenly from 1 to 0: halfway, at 0.225 s, the swing is at most 6 degrees.
        const float fade = 1 - t / kShakeSeconds;
        const float angle = kShakeDegrees * fade * std::sin(t * kShakeHz * 2 * 3.14159265f);
        transform().SetLocalEulerAngles({0, 0, angle});
        co_await NextFrame{};
    }
    // The loop leaves the last angle it set, so the button is put upright here.
    transform().SetLocalEulerAngles({0, 0, 0});
}
