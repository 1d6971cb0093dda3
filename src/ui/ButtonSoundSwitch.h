// ButtonSoundSwitch: one switch of the sound panel (music, or the effects). A tap turns its
// group on or off (kept in the preferences); `offMark` (a crossed-out mark over the icon) shows
// while the group is off, so the state reads without words.
#pragma once

#include "audio/StreamGroup.h"
#include "platform/core/SceneObject.h"
#include "ui/ButtonBase.h"

class ButtonSoundSwitch : public ButtonBase {
public:
    StreamGroup group = StreamGroup::FX;
    dressup::Ref<dressup::SceneObject> offMark;

    template <class V> void Fields(V& v) {
        v("group", group);
        v("offMark", offMark);
    }

    void OnEnable() override;
    void OnButton() override;

private:
    void ShowState();
};
