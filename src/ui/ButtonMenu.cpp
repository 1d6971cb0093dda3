/*
 * Plays the click and announces the press before requesting the map scene.
 */
#include "ui/ButtonMenu.h"

#include "game/Scenes.h"
#include "platform/scene/SceneManager.h"

void ButtonMenu::OnButton() {
    ButtonBase::OnButton();
    dressup::SceneManager::LoadScene(ScenesName(Scenes::Map));
}
