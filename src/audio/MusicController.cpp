#include "audio/MusicController.h"

#include "audio/AudioController.h"
#include "platform/core/Engine.h"

using namespace dressup;

namespace Quorvin {
namespace {

// The names of `list` other than `except`, in order.
std::vector<std::string> Except(const std::vector<std::string>& list, const std::string& except) {
    std::vector<std::string> out;
    for (const std::string& s : list)
        if (s != except) out.push_back(s);
    return out;
}

// One element at random; the empty text for an empty list.
std::string RandomOne(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

void MusicController::OnCreate() { instance = this; }

void MusicController::OnStart() { PlayTrack(RandomOne(list_Music)); }

void MusicController::OnFrame() {
    if (AudioController::IsSoundPlaying(StreamGroup::MUSIC)) return;
    PlayTrack(RandomOne(Except(list_Music, last)));
}

void MusicController::PlayTrack(const std::string& name) {
    AudioController::Play(name).Group(StreamGroup::MUSIC).DontDestroy().Volume(0.5f).Start();
    // Kept even when the track is missing, so the next try picks another one.
    last = name;
}

void MusicController::CreateAtStartup() {
    SceneObject& obj = Engine::Get().CreateObject("__MusicController__");
    obj.AddComponent<MusicController>();
    Engine::Get().DontDestroyOnLoad(obj);
}

}  // namespace Quorvin
