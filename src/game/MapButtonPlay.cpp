/*
 * Compares the stored level with targetLevel twice: at start for the caption, and again on each
 * press before loading.
 */
#include "game/MapButtonPlay.h"

#include <string>

#include "game/MapTextLevel.h"
#include "game/ProgressController.h"
#include "game/SceneLoader.h"
#include "platform/core/Log.h"

using namespace dressup;

void MapButtonPlay::OnStart() {
    MapTextLevel* caption = GetComponentInChildren<MapTextLevel>();
    if (!caption) return;
    // With targetLevel 3, a stored level of 2 shows the caption and 3 clears it.
    if (ProgressController::CurrentLevel() < targetLevel) caption->SetText(std::to_string(targetLevel));
    else caption->ClearText();
}

void MapButtonPlay::OnButton() {
    // The base handling runs even for a locked button.
    ButtonBase::OnButton();
    if (ProgressController::CurrentLevel() < targetLevel) return;
    SceneLoader* loader = SceneLoader::instance.Get();
    if (!loader) {
        Log::Error("MapButtonPlay: no SceneLoader in the scene, so " + ScenesName(targetScene) + " is not opened", this);
        return;
    }
    loader->LoadScene(ScenesName(targetScene));
}
