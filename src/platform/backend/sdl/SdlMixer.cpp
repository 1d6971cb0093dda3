#include "platform/backend/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace dressup::sdl {
namespace {
// Voice serials are never reused within a run, even across reopened devices.
std::uint64_t g_nextSerial = 1;
}  // namespace

std::unique_ptr<SdlMixer> SdlMixer::Open() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("Sound: no audio device (") + Mix_GetError() + "); the game runs silent");
        return nullptr;
    }
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    Mix_AllocateChannels(kChannels);
    int channels = 0;
    Mix_QuerySpec(&mixer->frequency_, &mixer->format_, &channels);
    mixer->channels_ = channels;
    return mixer;
}

SdlMixer::~SdlMixer() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [key, clip] : clips_) {
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
        if (clip.music) Mix_FreeMusic(clip.music);
    }
    clips_.clear();
    Mix_CloseAudio();
}

bool SdlMixer::Load(std::uint64_t key, const std::string& name, const std::int16_t* samples, std::size_t count,
                    int channels, int sampleRate) {
    if (clips_.count(key)) return clips_[key].chunk != nullptr;
    Clip& clip = clips_[key];
    if (!samples || count == 0 || channels < 1 || channels > 2 || sampleRate <= 0) {
        Log::Error("Sound " + name + ": no usable samples; played as nothing");
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), sampleRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        Log::Error("Sound " + name + ": cannot be converted (" + SDL_GetError() + "); played as nothing");
        return false;
    }
    const std::size_t bytes = count * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    clip.data.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(clip.data.data(), samples, bytes);
    if (cvt.needed) {
        cvt.buf = clip.data.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Sound " + name + ": conversion failed (" + SDL_GetError() + "); played as nothing");
            clip.data.clear();
            return false;
        }
        clip.data.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        clip.data.resize(bytes);
    }
    clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
    if (!clip.chunk) Log::Error("Sound " + name + ": " + Mix_GetError() + "; played as nothing");
    return clip.chunk != nullptr;
}

bool SdlMixer::LoadStream(std::uint64_t key, const std::string& name, const std::uint8_t* fileBytes, std::size_t size) {
    if (clips_.count(key)) return clips_[key].music != nullptr;
    Clip& clip = clips_[key];
    SDL_RWops* rw = fileBytes && size ? SDL_RWFromConstMem(fileBytes, static_cast<int>(size)) : nullptr;
    clip.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!clip.music) Log::Error("Sound " + name + ": cannot be streamed (" + Mix_GetError() + "); played as nothing");
    return clip.music != nullptr;
}

bool SdlMixer::IsLoaded(std::uint64_t key) const {
    auto it = clips_.find(key);
    return it != clips_.end() && (it->second.chunk || it->second.music);
}

Voice SdlMixer::Play(std::uint64_t key, float volume, bool loop) {
    auto it = clips_.find(key);
    if (it == clips_.end()) return {};
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (it->second.music) {
        // Set before it starts, so the first buffer is not heard at the old volume.
        Mix_VolumeMusic(level);
        if (Mix_PlayMusic(it->second.music, loop ? -1 : 1) != 0) return {};
        serials_[kMusicChannel] = g_nextSerial++;
        return {kMusicChannel, serials_[kMusicChannel]};
    }
    if (!it->second.chunk) return {};
    const int channel = Mix_PlayChannel(-1, it->second.chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return {};
    Mix_Volume(channel, level);
    serials_[channel] = g_nextSerial++;
    return {channel, serials_[channel]};
}

bool SdlMixer::Owns(Voice voice) const {
    return voice.channel >= 0 && voice.channel <= kMusicChannel && serials_[voice.channel] == voice.serial;
}

void SdlMixer::Stop(Voice voice) {
    if (!Owns(voice)) return;
    if (voice.channel == kMusicChannel) Mix_HaltMusic();
    else Mix_HaltChannel(voice.channel);
    serials_[voice.channel] = 0;
}

bool SdlMixer::IsPlaying(Voice voice) const {
    if (!Owns(voice)) return false;
    if (voice.channel == kMusicChannel) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
    return Mix_Playing(voice.channel) != 0 && Mix_Paused(voice.channel) == 0;
}

void SdlMixer::Pause(Voice voice, bool paused) {
    if (!Owns(voice)) return;
    if (voice.channel == kMusicChannel) {
        if (paused) Mix_PauseMusic();
        else Mix_ResumeMusic();
    } else if (paused) {
        Mix_Pause(voice.channel);
    } else {
        Mix_Resume(voice.channel);
    }
}

bool SdlMixer::IsPaused(Voice voice) const {
    if (!Owns(voice)) return false;
    if (voice.channel == kMusicChannel) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
    return Mix_Playing(voice.channel) != 0 && Mix_Paused(voice.channel) != 0;
}

void SdlMixer::SetVolume(Voice voice, float volume) {
    if (!Owns(voice)) return;
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (voice.channel == kMusicChannel) Mix_VolumeMusic(level);
    else Mix_Volume(voice.channel, level);
}

void SdlMixer::StopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    std::fill(std::begin(serials_), std::end(serials_), 0);
}

}  // namespace dressup::sdl
