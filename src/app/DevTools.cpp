/*
 * Polls the developer keys once per frame to change the time scale or save a screenshot, from an
 * object that is created before the first scene and kept across scene changes.
 */
#include "app/DevTools.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Input.h"

namespace dressup {

void DevTools::OnFrame() {
    float scale = Time::timeScale();
    // Doubling stops at 16 and halving at 1/16. At a limit the value stays equal, so nothing is
    // set or logged below.
    if (Input::GetKeyDown(KeyCode::Plus)) scale = std::min(16.0f, scale * 2);
    if (Input::GetKeyDown(KeyCode::Minus)) scale = std::max(1.0f / 16, scale / 2);
    if (Input::GetKeyDown(KeyCode::Alpha0)) scale = 1;
    if (scale != Time::timeScale()) {
        Time::SetTimeScale(scale);
        char text[32];
        std::snprintf(text, sizeof text, "Time scale %g", scale);
        Log::Info(text, this);
    }
    if (Input::GetKeyDown(KeyCode::F12)) {
        const std::string folder = Files::Combine(DataFolder::Path(), "Screenshots");
        Files::CreateFolder(folder);
        // Numbering starts at shot_1 in each run, so a later run reuses the names.
        const std::string path = Files::Combine(folder, "shot_" + std::to_string(++shots_) + ".png");
        if (screenshot && screenshot(path)) Log::Info("Screenshot " + path, this);
        else Log::Error("Screenshot: nothing drawn to save (run with a window or --offscreen)", this);
    }
}

void InstallDevTools() {
    SceneManager::AddStartupHook(StartupTiming::BeforeFirstScene, [] {
        SceneObject& o = Engine::Get().CreateObject("__DevTools__");
        o.AddComponent<DevTools>();
        Engine::Get().DontDestroyOnLoad(o);
    });
}

}  // namespace dressup
