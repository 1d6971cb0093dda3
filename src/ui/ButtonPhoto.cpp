/*
 * Turns a press into a stored photo, a shutter sound and a fading flash, in that order. The flash
 * runs as a routine over several frames, and a new press replaces one still running.
 */
#include "ui/ButtonPhoto.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "ui/PhotoAlbum.h"

using namespace dressup;

void ButtonPhoto::OnCreate() {
    ButtonBase::OnCreate();
    if (flash) flash->sceneObject().SetActive(false);
}

std::string ButtonPhoto::CharacterName() const {
    const GameController* game = GameController::instance.Get();
    if (game && game->character) return game->character->sceneObject().name;
    // No director: the scene's own name tells ("Game_Character1").
    const std::string scene = Engine::Get().activeScene().name;
    const std::string prefix = "Game_";
    // "Game_Character1" gives "Character1"; a scene name without the prefix is used whole.
    return scene.compare(0, prefix.size(), prefix) == 0 ? scene.substr(prefix.size()) : scene;
}

void ButtonPhoto::OnButton() {
    ButtonBase::OnButton();
    // The picture is taken before the flash shows; the flash is interface and never in it.
    lastPhoto_ = PhotoAlbum::Take(CharacterName());
    AudioController::Play(kShutterSound).Start();
    // Two flashes at once would both write the same image's alpha.
    StopRoutine(flashRoutine_);
    flashRoutine_ = StartRoutine(IeFlash());
}

Routine ButtonPhoto::IeFlash() {
    if (!flash) co_return;
    UIImage& image = *flash;
    image.sceneObject().SetActive(true);
    // The floor keeps the division below away from zero when flashSeconds is zero or negative.
    const float total = std::max(flashSeconds, 0.01f);
    for (float t = 0; t < total; t += Time::unscaledDeltaTime()) {
        // Alpha falls in a straight line from 0.9: with 0.35 seconds in total, it is 0.45 at
        // 0.175.
        image.color.a = 0.9f * (1 - t / total);
        co_await NextFrame{};
        // The image may have been destroyed during the wait, and the plain reference would then
        // dangle.
        if (!flash) co_return;
    }
    image.sceneObject().SetActive(false);
}
