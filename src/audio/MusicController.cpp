#include "audio/MusicController.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "audio/SoundSwitches.h"
#include "platform/core/Engine.h"
#include "toolkit/Extensions.h"

using namespace dressup;

namespace Quorvin {

void MusicController::OnCreate() { instance = this; }

// Until a track has arrived (the web page fetches the music after the first frame) the
// controller waits quietly instead of asking for a missing clip every frame.
bool MusicController::AnyTrackLoaded() const {
    return std::any_of(list_Music.begin(), list_Music.end(), [](const std::string& t) { return AudioController::HasClip(t); });
}

void MusicController::OnStart() {
    if (SoundSwitches::IsOn(StreamGroup::MUSIC) && AnyTrackLoaded()) PlayTrack(Extensions::RandomOne(list_Music));
}

void MusicController::OnFrame() {
    // While the music is switched off no track is made; switched on again, the next frame starts one.
    if (!SoundSwitches::IsOn(StreamGroup::MUSIC) || AudioController::IsSoundPlaying(StreamGroup::MUSIC) ||
        !AnyTrackLoaded())
        return;
    PlayTrack(Extensions::RandomOne(Extensions::Except(list_Music, last)));
}

void MusicController::PlayTrack(const std::string& name) {
    AudioController::Play(name, StreamGroup::MUSIC).DontDestroy().Volume(0.5f).Start();
    // Kept even when the track is missing, so the next try picks another one.
    last = name;
}

void MusicController::CreateAtStartup() {
    SceneObject& obj = Engine::Get().CreateObject("__MusicController__");
    obj.AddComponent<MusicController>();
    Engine::Get().DontDestroyOnLoad(obj);
}

}  // namespace Quorvin
