#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"

namespace dressup {
namespace fs = std::filesystem;
namespace {

struct State {
    std::vector<std::string> buildList;
    std::string requested;
    bool hasRequest = false;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::function<void()>> before, after;
    bool startupDone = false;
    std::uint64_t installedOn = 0;
};

State& S() {
    static State s;
    return s;
}

fs::path ScenesFolder() { return fs::path(Resources::AssetsFolder()) / "scenes"; }

bool ReadText(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

void SceneManager::EndOfFrame() {
    State& s = S();
    // Background loads advance one stage a frame; the file is read and parsed in stages so that
    // no single frame stalls on a large scene.
    for (auto& op : s.async) {
        if (op->done_) continue;
        if (op->stage_ == 0) {
            if (!ReadText(ScenesFolder() / (op->scene_ + ".json"), op->text))
                Log::Error("Scene " + op->scene_ + ": the file could not be read");
            op->stage_ = 1;
            op->progress_ = 0.3f;
        } else if (op->stage_ == 1) {
            op->stage_ = 2;
            op->progress_ = 0.6f;
        } else if (op->stage_ == 2) {
            op->stage_ = 3;
            op->progress_ = 0.9f;
        } else if (op->stage_ == 3 && op->allowSceneActivation) {
            std::string text = std::move(op->text);
            op->stage_ = 4;
            s.requested.clear();
            s.hasRequest = false;
            Engine::Get().ReplaceActiveScene(op->scene_);
            LoadSceneText(text, op->scene_);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    s.async.erase(std::remove_if(s.async.begin(), s.async.end(), [](const auto& o) { return o->done_; }),
                  s.async.end());
    if (s.hasRequest) {
        const std::string name = s.requested;
        s.hasRequest = false;
        s.requested.clear();
        std::string text;
        if (ReadText(ScenesFolder() / (name + ".json"), text)) {
            Engine::Get().ReplaceActiveScene(name);
            LoadSceneText(text, name);
        } else {
            Log::Error("Scene " + name + ": the file could not be read; the current scene stays");
        }
    }
}

void SceneManager::ReadBuildList() {
    State& s = S();
    s.buildList.clear();
    std::string text;
    if (ReadText(ScenesFolder() / "build.json", text)) {
        nlohmann::json j;
        std::string error;
        if (ParseJson(text, j, error) && j.is_object() && j.contains("scenes") && j["scenes"].is_array()) {
            for (const auto& n : j["scenes"])
                if (n.is_string()) s.buildList.push_back(n.get<std::string>());
            return;
        }
        Log::Error("scenes/build.json: expected {\"scenes\": [names]}; using every scene file instead");
    }
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(ScenesFolder(), ec)) {
        const auto p = e.path();
        if (p.extension() == ".json" && p.stem() != "build") s.buildList.push_back(p.stem().string());
    }
    std::sort(s.buildList.begin(), s.buildList.end());
}

const std::vector<std::string>& SceneManager::buildList() { return S().buildList; }

bool SceneManager::HasScene(const std::string& name) {
    const auto& b = S().buildList;
    return std::find(b.begin(), b.end(), name) != b.end();
}

void SceneManager::Install() {
    State& s = S();
    Engine& e = Engine::Get();
    if (s.installedOn == e.instanceId()) return;
    s.installedOn = e.instanceId();
    e.AddFrameHook(FramePhase::SceneLoad, &SceneManager::EndOfFrame);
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
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) {
        Log::Error("Scene number " + std::to_string(buildIndex) + " is not in the build list; nothing is loaded");
        return;
    }
    LoadScene(b[static_cast<std::size_t>(buildIndex)]);
}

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

bool SceneManager::LoadNow(const std::string& name, const std::string* preloadedText) {
    std::string text;
    if (preloadedText) text = *preloadedText;
    else if (!ReadText(ScenesFolder() / (name + ".json"), text)) {
        Log::Error("Scene " + name + ": the file could not be read");
        return false;
    }
    Engine::Get().ReplaceActiveScene(name);
    LoadSceneText(text, name);
    return true;
}

bool SceneManager::StartFirstScene(const std::string& first) {
    State& s = S();
    Install();
    if (!s.startupDone)
        for (auto& h : s.before) h();
    const bool ok = HasScene(first) && LoadNow(first, nullptr);
    if (!ok) Log::Error("Scene \"" + first + "\" could not be loaded as the first scene");
    if (!s.startupDone)
        for (auto& h : s.after) h();
    s.startupDone = true;
    return ok;
}

void SceneManager::ResetForTests() {
    State& s = S();
    s.requested.clear();
    s.hasRequest = false;
    s.async.clear();
    s.before.clear();
    s.after.clear();
    s.startupDone = false;
    s.installedOn = 0;
}

}  // namespace dressup
