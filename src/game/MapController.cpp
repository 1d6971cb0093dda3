/*
 * Finds the scene's Character objects once, at start, and loads each.
 */
#include "game/MapController.h"

#include "character/Character.h"
#include "platform/core/Engine.h"

void MapController::OnStart() {
    for (Character* character : dressup::FindObjectsOfType<Character>()) character->Load();
}
