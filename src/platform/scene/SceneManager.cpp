/*
 * Turns requests for scenes into scene switches at the end of a frame. Names are checked against
 * the build list, so ReadBuildList has to run before a load by name can be accepted. LoadScene
 * only records a name and LoadSceneAsync only queues an operation; EndOfFrame, hooked into the
 * engine by Install, advances the queue and then serves the recorded name through LoadNow. Both
 * routes read and parse the file before they touch the active scene, which is why a failed load
 * leaves it alone. StartFirstScene skips the wait and loads between the two groups of start-up
 * hooks.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"

namespace dressup {
namespace {

struct State {
    std::vector<std::string> buildList;
    // A single slot: a second LoadScene before the end of the frame overwrites the first.
    std::string requested;
    bool hasRequest = false;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::function<void()>> before, after;
    bool startupDone = false;
    bool held = false;
    std::function<bool(const std::string&)> ready;
    // Counts files that could not be read or parsed; a name outside the build list is logged but
    // not counted.
    int failedLoads = 0;
    bool installed = false;
};

State& S() { return Engine::ModuleState<State>(); }

std::string ScenesFolder() { return Files::Combine(Resources::AssetsFolder(), "scenes"); }
std::string SceneFile(const std::string& name) { return Files::Combine(ScenesFolder(), name + ".json"); }

// The scene file's text; false with one error line (ending with `consequence`) when it cannot be read.
bool ReadScene(const std::string& name, std::string& text, const std::string& consequence) {
    std::string error;
    auto read = Files::ReadAllText(SceneFile(name), error);
    if (!read) {
        // No text and no error is taken to mean that the file does not exist.
        Log::Error("Scene " + name + ": the file could not be read (" +
                   (error.empty() ? SceneFile(name) + " is missing" : error) + "); " + consequence);
        return false;
    }
    text = std::move(*read);
    return true;
}

}  // namespace

AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::SetProgressForTests(float progress) { progress_ = std::clamp(progress, 0.0f, 0.9f); }

// With activation allowed and the scene ready, a load takes four passes: read (0.3), parse (0.6),
// wait (0.9), switch (1).
void SceneManager::EndOfFrame() {
    State& s = S();
    const std::string keep = "the current scene stays";
    // Marking the operation done lets the erase after the loop drop it, while a caller that kept
    // the pointer can still read failed(). Progress stays where the load stopped.
    auto fail = [&](AsyncOperation& op) {
        op.done_ = true;
        op.failed_ = true;
        op.text_.clear();
        op.doc_.reset();
        ++s.failedLoads;
    };
    // Background loads advance one stage a frame, so no single frame both reads and parses a
    // large scene: read, parse, then wait at 0.9 for activation.
    for (std::size_t i = 0; i < s.async.size(); ++i) {
        const std::shared_ptr<AsyncOperation> op = s.async[i];  // the list may grow below
        if (op->done_) continue;
        // Asked only before the file is read; from stage 1 on the check no longer matters.
        if (op->stage_ == 0 && s.ready && !s.ready(op->scene_)) continue;
        if (s.held) {
            if (op->progress_ < 0.9f || !op->allowSceneActivation) continue;
            if (op->stage_ < 2) {  // held loads read and parse only when they switch
                if (!ReadScene(op->scene_, op->text_, keep)) { fail(*op); continue; }
                op->doc_ = std::make_unique<Json>();
                if (!ParseSceneText(op->text_, op->scene_, *op->doc_, keep)) { fail(*op); continue; }
                // Stage 2 with progress at 0.9 falls through to the activation branch below, so a
                // held load switches in this same pass.
                op->stage_ = 2;
            }
        }
        if (op->stage_ == 0) {
            if (!ReadScene(op->scene_, op->text_, keep)) { fail(*op); continue; }
            op->stage_ = 1;
            op->progress_ = 0.3f;
        } else if (op->stage_ == 1) {
            op->doc_ = std::make_unique<Json>();
            if (!ParseSceneText(op->text_, op->scene_, *op->doc_, keep)) { fail(*op); continue; }
            op->text_.clear();
            op->stage_ = 2;
            op->progress_ = 0.6f;
        } else if (op->stage_ == 2 && op->progress_ < 0.9f) {
            op->progress_ = 0.9f;
        } else if (op->stage_ == 2 && op->allowSceneActivation) {
            const std::unique_ptr<Json> doc = std::move(op->doc_);
            op->stage_ = 3;
            Engine::Get().ReplaceActiveScene(op->scene_);
            BuildScene(*doc, op->scene_);
            // Set only after BuildScene returns, so code that runs during the build still sees
            // this load as unfinished.
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    // Removal waits until the loop is over, because erasing inside it would shift the indices.
    s.async.erase(std::remove_if(s.async.begin(), s.async.end(), [](const auto& o) { return o->done_; }),
                  s.async.end());
    // A load asked for in this frame comes after a background switch of the same frame: it is
    // the later wish.
    if (s.hasRequest) {
        // The name is copied and the slot emptied before loading, so a LoadScene call made while
        // the new scene is built is kept for the next frame instead of being wiped.
        const std::string name = s.requested;
        s.hasRequest = false;
        s.requested.clear();
        LoadNow(name);
    }
}

void SceneManager::ReadBuildList() {
    State& s = S();
    s.buildList.clear();
    std::string readError;
    // A well-formed file is final: its order sets the build indices, entries that are not strings
    // are skipped, and an empty array gives an empty list without falling back to the folder.
    if (auto text = Files::ReadAllText(Files::Combine(ScenesFolder(), "build.json"), readError)) {
        nlohmann::json j;
        std::string error;
        if (ParseJson(*text, j, error) && j.is_object() && j.contains("scenes") && j["scenes"].is_array()) {
            for (const auto& n : j["scenes"])
                if (n.is_string()) s.buildList.push_back(n.get<std::string>());
            return;
        }
        Log::Error("scenes/build.json: expected {\"scenes\": [names]}" + (error.empty() ? "" : " (" + error + ")") +
                   "; using every scene file instead");
    } else if (!readError.empty()) {
        Log::Error("scenes/build.json: could not be read (" + readError + "); using every scene file instead");
    }
    for (const std::string& path : Files::ListFiles(ScenesFolder()).value_or(std::vector<std::string>{})) {
        const std::string file = Files::FileNameOf(path);
        const std::string ext = ".json";
        // The size test also drops a file named just ".json", whose stem would be empty.
        if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
        const std::string stem = file.substr(0, file.size() - ext.size());
        if (stem != "build") s.buildList.push_back(stem);
    }
    // Sorting makes build indices independent of the order in which the folder is listed.
    // Upper-case letters come before lower-case ones.
    std::sort(s.buildList.begin(), s.buildList.end());
}

const std::vector<std::string>& SceneManager::buildList() { return S().buildList; }

bool SceneManager::HasScene(const std::string& name) {
    const auto& b = S().buildList;
    return std::find(b.begin(), b.end(), name) != b.end();
}

void SceneManager::Install() {
    State& s = S();
    // A second hook would advance every background load two stages a frame.
    if (s.installed) return;
    s.installed = true;
    Engine::Get().AddFrameHook(FramePhase::SceneLoad, &SceneManager::EndOfFrame);
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Scene \"" + name + "\" is not in the build list; nothing is loaded");
        return;
    }
    Install();
    S().requested = name;
    S().hasRequest = true;
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& b = S().buildList;
    // With three scenes, 0 to 2 pass while -1 and 3 are logged.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
        Log::Error("Scene number " + std::to_string(buildIndex) + " is not in the build list; nothing is loaded");
        return;
    }
    LoadScene(b[static_cast<std::size_t>(buildIndex)]);
}

// Never returns null: an unknown name gives an operation that is already done and never enters the
// queue. Repeated calls for one name queue separate loads.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!HasScene(name)) {
        Log::Error("Scene \"" + name + "\" is not in the build list; nothing is loaded");
        op->done_ = true;
        return op;
    }
    Install();
    S().async.push_back(op);
    return op;
}

std::string SceneManager::ActiveSceneName() { return Engine::Get().activeScene().name; }

void SceneManager::AddStartupHook(StartupTiming when, std::function<void()> hook) {
    (when == StartupTiming::BeforeFirstScene ? S().before : S().after).push_back(std::move(hook));
}

bool SceneManager::LoadNow(const std::string& name) {
    const std::string keep = "the current scene stays";
    std::string text;
    Json doc;
    // The parse is skipped when the read fails, so one failure is counted once.
    if (!ReadScene(name, text, keep) || !ParseSceneText(text, name, doc, keep)) {
        ++S().failedLoads;
        return false;
    }
    text.clear();
    Engine::Get().ReplaceActiveScene(name);
    BuildScene(doc, name);
    return true;
}

int SceneManager::failedLoads() { return S().failedLoads; }

void SceneManager::HoldBackgroundLoadsForTests(bool hold) { S().held = hold; }

void SceneManager::SetReadyCheck(std::function<bool(const std::string& scene)> check) {
    S().ready = std::move(check);
}

std::vector<std::shared_ptr<AsyncOperation>> SceneManager::BackgroundLoads() {
    std::vector<std::shared_ptr<AsyncOperation>> out;
    // EndOfFrame removes finished loads itself, so this test matters only for calls made during
    // its pass.
    for (const auto& op : S().async)
        if (!op->done_) out.push_back(op);
    return out;
}

// The after-hooks run even when the load failed. A later call loads its scene again but runs no
// hooks, and hooks added after the first call are not run.
bool SceneManager::StartFirstScene(const std::string& first) {
    State& s = S();
    Install();
    if (!s.startupDone)
        for (auto& h : s.before) h();
    const bool ok = HasScene(first) && LoadNow(first);
    if (!ok) Log::Error("Scene \"" + first + "\" could not be loaded as the first scene");
    if (!s.startupDone)
        for (auto& h : s.after) h();
    s.startupDone = true;
    return ok;
}

}  // namespace dressup
