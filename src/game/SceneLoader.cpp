#include "game/SceneLoader.h"

#include <string>

#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"

using namespace dressup;

namespace {
// The platform reports at most this much until the switch is allowed.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void SceneLoader::OnCreate() { instance = this; }

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (estActive) {
        Log::Info("SceneLoader: " + sceneName + " is not loaded: a load is already running", this);
        return;
    }
    if (goPanelObj) goPanelObj->SetActive(true);
    async = SceneManager::LoadSceneAsync(sceneName);
    if (!async) {
        if (goPanelObj) goPanelObj->SetActive(false);
        return;
    }
    estActive = true;
    async->allowSceneActivation = false;
    StartRoutine(IeLoad());
}

void SceneLoader::ShowProgress(float progress) {
    if (LoadingBar) LoadingBar->fillAmount = progress / kReadyProgress;
    const bool ready = progress >= kReadyProgress;
    const int percent = static_cast<int>(ready ? progress / kReadyProgress * 100 : progress * 100);
    if (textPourcentage) textPourcentage->text = TextTranslator::Translate("loading") + std::to_string(percent) + "%";
    if (ready) async->allowSceneActivation = true;
}

Routine SceneLoader::IeLoad() {
    while (!async->isDone()) {
        ShowProgress(async->progress());
        co_await NextFrame{};
    }
    // A load that switched scenes took this loader with it; one still here has failed (or named
    // no scene), so the map stays usable and the player may try again.
    estActive = false;
    if (goPanelObj) goPanelObj->SetActive(false);
}
