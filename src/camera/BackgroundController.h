// BackgroundController: shows one of the BackgroundItems below it at a time. A selected
// background fades in over the old one, and while one is shown the camera drifts endlessly
// between random points of its rectangle (each arrival starts the next leg). The scene remembers
// the background chosen last (preference text "background_" + scene name: the object's name) and
// shows it again on the next visit.
#pragma once

#include <string>

#include "camera/BackgroundItem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

class BackgroundController : public dressup::Component {
public:
    // The background shown; in the scene data, the one shown at the start.
    dressup::Ref<BackgroundItem> curBackgroundItem;
    // A background chosen in place of another (the one before, the one now), once it is saved.
    static inline dressup::Event<BackgroundItem*, BackgroundItem*> OnBackgroundChanged;

    template <class V> void Fields(V& v) { v("curBackgroundItem", curBackgroundItem); }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    // Starts a drift leg of the camera inside the current background's rectangle.
    void StartMove();

    // The preference key that keeps a scene's background.
    static std::string SavedKey(const std::string& sceneName) { return "background_" + sceneName; }

private:
    // The background chosen on an earlier visit, when it is still one of this scene's.
    void TakeSavedBackground();
    void CameraController_OnMoveFinished();
    void ButtonBackground_OnBGSelect(BackgroundItem* backgroundItem);
};
