#include "platform/backend/sdl/SdlAudioDevice.h"

#include <cmath>

#include "platform/audio/Audio.h"

namespace dressup::sdl {

const SdlAudioDevice::State* SdlAudioDevice::Find(Voice voice) const {
    const std::size_t channel = voice & ((1u << kChannelBits) - 1);
    if (voice == 0 || channel >= slots_.size()) return nullptr;
    const State& s = slots_[channel];
    return s.voice && (s.voice.serial << kChannelBits | channel) == voice ? &s : nullptr;
}

SdlAudioDevice::State* SdlAudioDevice::Find(Voice voice) {
    return const_cast<State*>(static_cast<const SdlAudioDevice*>(this)->Find(voice));
}

AudioDevice::Voice SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!mixer_.IsLoaded(clip.id())) {
        if (mixer_.WasTried(clip.id())) return 0;  // refused once, logged then
        // A long clip the game has decoded ahead plays from its samples: no decoding while it plays.
        if (clip.streamed() && !clip.IsDecoded()) {
            const std::span<const std::uint8_t> file = clip.fileBytes();
            if (!mixer_.LoadStream(clip.id(), clip.name, file.data(), file.size())) return 0;
        } else {
            const std::vector<std::int16_t>& samples = clip.Samples();
            if (samples.empty()) return 0;  // the clip has logged why it cannot be decoded
            if (!mixer_.Load(clip.id(), clip.name, samples.data(), samples.size(), clip.channels, clip.frequency))
                return 0;
        }
    }
    const sdl::Voice v = mixer_.Play(clip.id(), volume, loop);
    if (!v) return 0;
    // The channel's earlier voice (ended, or the music a new stream replaced) is gone now.
    slots_[static_cast<std::size_t>(v.channel)] = {v, clip.length, Clock::now(), {}, false};
    return v.serial << kChannelBits | static_cast<Voice>(v.channel);
}

void SdlAudioDevice::Stop(Voice voice) {
    State* s = Find(voice);
    if (!s) return;
    mixer_.Stop(s->voice);
    *s = {};
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    if (State* s = Find(voice)) mixer_.SetVolume(s->voice, volume);
}

void SdlAudioDevice::SetLoop(Voice, bool) {}

void SdlAudioDevice::Pause(Voice voice, bool paused) {
    State* s = Find(voice);
    if (!s || s->paused == paused) return;
    mixer_.Pause(s->voice, paused);
    if (paused) s->pausedAt = Clock::now();
    else s->started += Clock::now() - s->pausedAt;
    s->paused = paused;
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const State* s = Find(voice);
    return s && mixer_.IsPlaying(s->voice);
}

double SdlAudioDevice::Position(Voice voice) const {
    const State* s = Find(voice);
    if (!s || !(mixer_.IsPlaying(s->voice) || mixer_.IsPaused(s->voice))) return 0;
    const double t = std::chrono::duration<double>((s->paused ? s->pausedAt : Clock::now()) - s->started).count();
    return s->length > 0 ? std::fmod(t, s->length) : 0;
}

void SdlAudioDevice::Update() {
    for (State& s : slots_)
        if (s.voice && !mixer_.IsPlaying(s.voice) && !mixer_.IsPaused(s.voice)) s = {};
}

void SdlAudioDevice::StopAll() {
    mixer_.StopAll();
    slots_.fill({});
}

}  // namespace dressup::sdl
