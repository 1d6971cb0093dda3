/*
 * Translates between the integer handles callers hold and the mixer's voices. Play loads a clip
 * when needed, starts it and records its voice in the channel's slot; the other per-voice calls
 * look the handle up through Find, so a stale one does nothing or yields false or 0. Update frees
 * the slots of finished voices.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include "platform/audio/Audio.h"

namespace dressup::sdl {

// Serial 5 on channel 3 makes handle 5 * 64 + 3 = 323, whose low six bits give slot 3 back. Once
// serial 9 holds that slot, the rebuilt handle is 579, so 323 no longer matches.
const sdl::Voice* SdlAudioDevice::Find(Voice voice) const {
    const std::size_t channel = voice & ((1u << kChannelBits) - 1);
    if (voice == 0 || channel >= slots_.size()) return nullptr;
    const sdl::Voice& v = slots_[channel];
    return v && (v.serial << kChannelBits | channel) == voice ? &v : nullptr;
}

AudioDevice::Voice SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (!mixer_.IsLoaded(clip.id())) {
        if (mixer_.WasTried(clip.id())) return 0;  // refused once, logged then
        // A long clip the game has decoded ahead plays from its samples: no decoding while it plays.
        if (clip.streamed() && !clip.IsDecoded()) {
            const std::span<const std::uint8_t> file = clip.fileBytes();
            if (!mixer_.LoadStream(clip.id(), clip.name, file.data(), file.size())) return 0;
        } else {
            std::shared_ptr<const std::vector<std::int16_t>> samples = clip.SharedSamples();
            if (samples->empty()) return 0;  // the clip has logged why it cannot be decoded
            if (!mixer_.Load(clip.id(), clip.name, std::move(samples), clip.channels, clip.frequency)) return 0;
        }
    }
    const sdl::Voice v = mixer_.Play(clip.id(), volume, loop);
    // 0 is the "no voice" handle, which Find rejects.
    if (!v) return 0;
    // The channel's earlier voice (ended, or the music a new stream replaced) is gone now.
    slots_[static_cast<std::size_t>(v.channel)] = v;
    return v.serial << kChannelBits | static_cast<Voice>(v.channel);
}

void SdlAudioDevice::Stop(Voice voice) {
    const sdl::Voice* v = Find(voice);
    if (!v) return;
    mixer_.Stop(*v);
    // `v` points into this slot, so it is cleared only after the mixer has used it.
    slots_[static_cast<std::size_t>(v->channel)] = {};
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    if (const sdl::Voice* v = Find(voice)) mixer_.SetVolume(*v, volume);
}

void SdlAudioDevice::SetLoop(Voice voice, bool loop) {
    if (const sdl::Voice* v = Find(voice)) mixer_.SetLoop(*v, loop);
}

void SdlAudioDevice::Pause(Voice voice, bool paused) {
    if (const sdl::Voice* v = Find(voice)) mixer_.Pause(*v, paused);
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const sdl::Voice* v = Find(voice);
    return v && mixer_.IsPlaying(*v);
}

double SdlAudioDevice::Position(Voice voice) const {
    const sdl::Voice* v = Find(voice);
    return v ? mixer_.Position(*v) : 0;
}

void SdlAudioDevice::Update() {
    mixer_.Update();
    for (sdl::Voice& v : slots_)
        if (v && !mixer_.IsPlaying(v) && !mixer_.IsPaused(v)) v = {};
}

void SdlAudioDevice::StopAll() {
    mixer_.StopAll();
    slots_.fill({});
}

}  // namespace dressup::sdl
