// SceneManager: the build list of scenes (assets/scenes/), loading by name at the end of the
// frame, background loading with progress, the active scene's name, and start-up hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dressup {

// A background load. Progress climbs to at most 0.9 while activation is not allowed; once
// allowed, the scene replaces the active one at the end of a frame, progress reads 1 and isDone
// turns true.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    std::string text;
    float progress_ = 0;
    bool done_ = false;
    int stage_ = 0;
};

enum class StartupTiming { BeforeFirstScene, AfterFirstScene };

class SceneManager {
public:
    // Reads the build list: assets/scenes/build.json ({"scenes": [...]}) or, without it, every
    // scene file's name in alphabetical order.
    static void ReadBuildList();
    static const std::vector<std::string>& buildList();
    static bool HasScene(const std::string& name);

    // Requests a load; it happens at the end of the current frame. Unknown names log an error.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::string ActiveSceneName();

    // Start-up hooks run once per run: before the first scene loads, and after it has loaded.
    static void AddStartupHook(StartupTiming when, std::function<void()> hook);
    // Runs the before-hooks, loads `first` at once, then the after-hooks. Returns false when the
    // scene could not be found.
    static bool StartFirstScene(const std::string& first);

    // Installs the end-of-frame step into the engine (once per engine; Reset forgets it).
    static void Install();
    static void ResetForTests();

private:
    static bool LoadNow(const std::string& name, const std::string* preloadedText);
    static void EndOfFrame();
};

}  // namespace dressup
