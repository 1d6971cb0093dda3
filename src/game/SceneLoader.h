// SceneLoader: opens a scene in the background while its panel shows a bar and a percentage,
// and lets the new scene replace the current one when the load is ready.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UI.h"

class SceneLoader : public dressup::Component {
public:
    static inline dressup::Ref<SceneLoader> instance;

    // The loading panel, its bar and its percentage caption.
    dressup::Ref<dressup::SceneObject> goPanelObj;
    dressup::Ref<dressup::UIImage> LoadingBar;
    dressup::Ref<dressup::UIText> textPourcentage;

    template <class V> void Fields(V& v) {
        v("goPanelObj", goPanelObj);
        v("LoadingBar", LoadingBar);
        v("textPourcentage", textPourcentage);
    }
    // Dumps only; the load operation is shown as whether one is in progress.
    template <class V> void State(V& v) {
        v("async", async != nullptr);
        v("estActive", estActive);
    }

    void OnCreate() override;
    // Shows the panel and starts the background load. While one load runs, another request is
    // ignored: a second press of a play button must not start a second load.
    void LoadScene(const std::string& sceneName);
    bool isLoading() const { return estActive; }

private:
    dressup::Routine IeLoad();
    void ShowProgress(float progress);

    std::shared_ptr<dressup::AsyncOperation> async;
    bool estActive = false;
};
