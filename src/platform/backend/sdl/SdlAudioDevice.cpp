#include "platform/backend/sdl/SdlAudioDevice.h"

#include <cmath>

#include "platform/audio/Audio.h"

namespace dressup::sdl {

AudioDevice::Voice SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!mixer_.IsLoaded(clip.id())) {
        const std::vector<std::int16_t>& samples = clip.Samples();
        if (samples.empty()) return 0;  // the clip has logged why it cannot be decoded
        if (!mixer_.Load(clip.id(), clip.name, samples.data(), samples.size(), clip.channels, clip.frequency)) return 0;
    }
    const sdl::Voice v = mixer_.Play(clip.id(), volume, loop);
    if (!v) return 0;
    voices_[v.serial] = {v, clip.length, Clock::now(), {}, false};
    return v.serial;
}

void SdlAudioDevice::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    mixer_.Stop(it->second.voice);
    voices_.erase(it);
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) mixer_.SetVolume(it->second.voice, volume);
}

void SdlAudioDevice::SetLoop(Voice, bool) {}

void SdlAudioDevice::Pause(Voice voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    State& s = it->second;
    mixer_.Pause(s.voice, paused);
    if (paused) s.pausedAt = Clock::now();
    else s.started += Clock::now() - s.pausedAt;
    s.paused = paused;
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && mixer_.IsPlaying(it->second.voice);
}

double SdlAudioDevice::Position(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !(mixer_.IsPlaying(it->second.voice) || mixer_.IsPaused(it->second.voice))) return 0;
    const State& s = it->second;
    const double t = std::chrono::duration<double>((s.paused ? s.pausedAt : Clock::now()) - s.started).count();
    return s.length > 0 ? std::fmod(t, s.length) : 0;
}

void SdlAudioDevice::Update() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!mixer_.IsPlaying(it->second.voice) && !mixer_.IsPaused(it->second.voice)) it = voices_.erase(it);
        else ++it;
    }
}

void SdlAudioDevice::StopAll() {
    mixer_.StopAll();
    voices_.clear();
}

}  // namespace dressup::sdl
