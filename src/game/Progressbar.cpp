/*
 * Finds the bar image by name on creation and resizes it whenever SetProgress is called.
 */
#include "game/Progressbar.h"

#include "platform/core/Log.h"

using namespace dressup;

void Progressbar::OnCreate() {
    instance = this;
    if (SceneObject* bar = sceneObject().FindChild("ImageProgressbar", true)) imageProgressbar = bar->GetComponent<UIImage>();
    if (!imageProgressbar) Log::Error("Progressbar: no interface image named \"ImageProgressbar\"", this);
}

void Progressbar::SetProgress(float fraction) {
    if (!imageProgressbar) return;
    Transform& t = imageProgressbar->transform();
    // The scale is read first so that y and z keep their values.
    Vector3 s = t.localScale();
    s.x = Clamp01(fraction);
    t.SetLocalScale(s);
}
