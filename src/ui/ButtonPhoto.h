// ButtonPhoto: the camera of the game scene's top bar. A press takes a photo of the character
// on the current background, without the interface (PhotoAlbum), then a white flash fades over
// the screen and the shutter sounds.
#pragma once

#include <string>

#include "platform/routine/Routine.h"
#include "platform/ui/UI.h"
#include "ui/ButtonBase.h"

class ButtonPhoto : public ButtonBase {
public:
    static constexpr const char* kShutterSound = "shutter";

    // A full-screen white image, hidden until a flash.
    dressup::Ref<dressup::UIImage> flash;
    // Seconds the flash takes to fade.
    float flashSeconds = 0.35f;

    template <class V> void Fields(V& v) {
        v("flash", flash);
        v("flashSeconds", flashSeconds);
    }
    template <class V> void State(V& v) {
        ButtonBase::State(v);
        v("lastPhoto", lastPhoto_);
    }

    void OnCreate() override;
    void OnButton() override;

private:
    dressup::Routine IeFlash();
    // Whose photo it is: the scene's character ("Character1"...).
    std::string CharacterName() const;
    std::string lastPhoto_;
    dressup::RoutineHandle flashRoutine_;
};
