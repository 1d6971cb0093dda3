// SceneManager: the build list of scenes (assets/scenes/), loading by name at the end of the
// frame, background loading with progress, the active scene's name, and start-up hooks.
//
// A scene that cannot be read or is not a scene file never replaces the current one, whether
// loaded directly or in the background: the error names the file (and the line and column),
// and the current scene stays.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dressup {

// A background load. It advances one stage per frame (the file is read, then parsed, then the
// load waits at 0.9). Progress climbs to at most 0.9 while activation is not allowed; once
// allowed, the scene replaces the active one at the end of a frame, progress reads 1 and isDone
// turns true. A load that fails (the file cannot be read or is not a scene) ends too: isDone
// turns true, failed() says so, and the current scene stays.
class AsyncOperation {
public:
    AsyncOperation();
    ~AsyncOperation();
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

    // Tests: while SceneManager::HoldBackgroundLoadsForTests is on, sets what progress() reads
    // (kept within 0..0.9, as a real load reports until it switches).
    void SetProgressForTests(float progress);

private:
    friend class SceneManager;
    std::string scene_;
    std::string text_;
    std::unique_ptr<nlohmann::ordered_json> doc_;  // the parsed file, from stage 2 on
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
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

    // Requests a load; it happens at the end of the current frame (after a background load that
    // switches in the same frame, so the later request wins). Unknown names log an error.
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Where a scene's files arrive while the game runs (the web page fetches them in the
    // background), says whether they are all there: a background load of a scene that is not
    // ready waits at progress 0 and asks again the next frame. Without one every scene is ready.
    static void SetReadyCheck(std::function<bool(const std::string& scene)> check);
    static std::string ActiveSceneName();
    // Loads that failed since the start of the run (a scripted run's exit status tells them).
    static int failedLoads();

    // Start-up hooks run once per run: before the first scene loads, and after it has loaded.
    static void AddStartupHook(StartupTiming when, std::function<void()> hook);
    // Runs the before-hooks, loads `first` at once, then the after-hooks. Returns false when the
    // scene could not be found, read or parsed.
    static bool StartFirstScene(const std::string& first);

    // Installs the end-of-frame step into the engine (once per engine). Requests, background
    // loads, start-up hooks and the build list belong to the engine: a fresh one has none.
    static void Install();
    // Tests: background loads stand still (no stage advances by itself); their progress is set
    // with AsyncOperation::SetProgressForTests, and one that reads 0.9 with activation allowed
    // switches at the end of the frame as a real one does.
    static void HoldBackgroundLoadsForTests(bool hold);
    // The background loads still running, oldest first.
    static std::vector<std::shared_ptr<AsyncOperation>> BackgroundLoads();

private:
    static bool LoadNow(const std::string& name);
    static void EndOfFrame();
};

}  // namespace dressup
