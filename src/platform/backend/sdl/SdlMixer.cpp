/*
 * Mixes sound clips and one streamed music track into the buffers an SDL device asks for. Loading
 * puts a clip in clips_ and must come before Play, which either points a free voice at the clip's
 * samples or makes the clip the music source. Music then goes from decoder or kept WAV samples
 * through the resampler into a ring, and Mix adds it to the voices. Voice state is guarded by the
 * device lock, the music source by feedMutex_ and the feeder's wake flags by wakeMutex_; the
 * ring's two counters are atomics. Where no feeder thread runs, Update has to be called regularly
 * or the ring runs dry.
 */
#include "platform/backend/sdl/SdlMixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/data/SoundFile.h"

namespace dressup::sdl {
namespace {
// Voice serials are never reused within a run, even across reopened devices.
std::uint64_t g_nextSerial = 1;

// A browser build without threads feeds the music from Update, a bounded piece per frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kFeederThread = false;
#else
constexpr bool kFeederThread = true;
#endif
// FeedMusic tests this limit between pieces, so one call can overshoot it by part of a piece. At
// 44.1 kHz a 60 fps frame uses 735 device frames.
constexpr std::size_t kFeedPerUpdate = 4096;  // device frames: ~5 frames' worth at 60 fps
constexpr long kPieceFrames = 1024;           // source frames decoded per piece
// Mix divides by this with a shift of 12, so the two must change together.
constexpr int kGainOne = 4096;                // a volume of 1

// Volume 0.5 gives 2048, and a sample of 1000 then mixes as 1000 * 2048 >> 12 = 500. The cap at 1
// keeps a sample times its gain within 2^27, well inside int32.
std::int32_t Gain(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return static_cast<std::int32_t>(std::lround(std::min(volume, 1.0f) * kGainOne));
}

// Rounds towards minus infinity for a positive b, where plain division rounds towards zero. A
// phase of -1 at 48000 must give index -1, the previous piece's last frame, and not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

// --- Resampler -------------------------------------------------------------------------------

void Resampler::Reset(int fromRate, int toRate, int fromChannels, int toChannels) {
    from_ = std::max(fromRate, 1);
    to_ = std::max(toRate, 1);
    inChannels_ = std::clamp(fromChannels, 1, 2);
    outChannels_ = std::clamp(toChannels, 1, 2);
    // Dropping the phase and the kept frame stops a new stream from being interpolated with the
    // end of the one before.
    phase_ = 0;
    haveLast_ = false;
}

std::size_t Resampler::MaxOutput(std::size_t frames) const {
    // The extra input frame stands for the gap between the previous piece's last frame and this
    // piece's first. For 1024 frames from 22050 to 44100 Hz the bound is 1025 * 2 + 2 = 2052.
    return static_cast<std::size_t>((static_cast<std::int64_t>(frames) + 1) * to_ / from_ + 2);
}

void Resampler::Frame(const std::int16_t* in, std::int16_t* frame) const {
    if (inChannels_ == outChannels_) {
        frame[0] = in[0];
        if (outChannels_ == 2) frame[1] = in[1];
    } else if (outChannels_ == 2) {
        frame[0] = frame[1] = in[0];
    } else {
        // The sum is formed as int, so two loud channels cannot overflow before the halving.
        frame[0] = static_cast<std::int16_t>((in[0] + in[1]) / 2);
    }
}

// Steps through the input in units of 1/to_ of a frame, from_ units per output frame. Doubling
// 22050 to 44100 Hz with the piece {0, 100} writes 0 and 50, then stops because the next place is
// frame 1, which has no right neighbour yet. The phase becomes 88200 - 2 * 44100 = 0 after
// rebasing from 44100, less a piece of 88200, that is -44100: index -1, the kept 100. The next
// piece or Flush carries on from there.
std::size_t Resampler::Convert(const std::int16_t* in, std::size_t frames, std::int16_t* out) {
    // Equal rates need no neighbour, so neither phase nor last frame is kept and Flush has nothing
    // to add.
    if (from_ == to_) {
        for (std::size_t i = 0; i < frames; ++i) Frame(in + i * inChannels_, out + i * outChannels_);
        return frames;
    }
    const auto n = static_cast<std::int64_t>(frames);
    std::size_t written = 0;
    for (;;) {
        const std::int64_t at = FloorDiv(phase_, to_);
        // An output needs both the frame at its place and the one after it; what lacks the second
        // waits for the next piece.
        if (at + 1 >= n || (at < 0 && !haveLast_)) break;
        std::int16_t a[2], b[2];
        if (at < 0) std::memcpy(a, last_, sizeof a);
        else Frame(in + at * inChannels_, a);
        Frame(in + (at + 1) * inChannels_, b);
        // The 64-bit fraction makes the product below 64-bit as well, so a full-scale step at a
        // high rate does not overflow.
        const std::int64_t frac = phase_ - at * to_;  // 0 .. to_ - 1
        for (int c = 0; c < outChannels_; ++c)
            out[written * outChannels_ + c] = static_cast<std::int16_t>(a[c] + (b[c] - a[c]) * frac / to_);
        ++written;
        phase_ += from_;
    }
    // The phase is moved to count from the next piece's start. An empty piece must leave it and
    // the kept frame alone. When the rate goes down, the phase can stay positive, which skips
    // frames of the next piece.
    if (n > 0) {
        Frame(in + (n - 1) * inChannels_, last_);
        haveLast_ = true;
        phase_ -= n * to_;
    }
    return written;
}

// With no right neighbour left, the last frame is repeated until the phase reaches the end of the
// input. In the doubling example above, the phase goes -44100, -22050, 0, so 100 is written twice
// and two input frames have become four. Clearing haveLast_ makes a second call write nothing.
std::size_t Resampler::Flush(std::int16_t* out) {
    std::size_t written = 0;
    if (from_ == to_ || !haveLast_) return 0;
    while (phase_ < 0) {
        std::memcpy(out + written * outChannels_, last_, sizeof(std::int16_t) * outChannels_);
        ++written;
        phase_ += from_;
    }
    haveLast_ = false;
    return written;
}

// --- opening and closing ---------------------------------------------------------------------

std::unique_ptr<SdlMixer> SdlMixer::OpenWithoutDevice(int frequency, int channels) {
    // With device_ left at 0, Lock and Unlock do nothing and no feeder starts, so mixing and
    // feeding run on the calling thread.
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    mixer->frequency_ = std::max(frequency, 1);
    mixer->channels_ = std::clamp(channels, 1, 2);
    mixer->sum_.resize(4096 * static_cast<std::size_t>(mixer->channels_));
    mixer->ring_.resize(kRingFrames * static_cast<std::size_t>(mixer->channels_));
    return mixer;
}

std::unique_ptr<SdlMixer> SdlMixer::Open() {
    std::unique_ptr<SdlMixer> mixer(new SdlMixer());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlMixer::Callback;
    // The callback keeps this raw pointer. It stays good when the unique_ptr is moved, as the
    // mixer itself does not move on the heap.
    want.userdata = mixer.get();
    // Any rate: clips are resampled to it once. Format and channels are what we mix in; SDL
    // converts them for a device that differs.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Error(std::string("Sound: no audio device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    mixer->device_ = device;
    mixer->frequency_ = have.freq;
    mixer->channels_ = have.channels;
    // This sets how much Mix handles per pass, not a limit: a longer request is mixed in several
    // passes.
    const std::size_t buffer = std::max<std::size_t>(have.samples, 1024);
    mixer->sum_.resize(buffer * static_cast<std::size_t>(mixer->channels_));
    mixer->ring_.resize(kRingFrames * static_cast<std::size_t>(mixer->channels_));
    if constexpr (kFeederThread) mixer->feeder_ = std::thread([m = mixer.get()] { m->FeederLoop(); });
    // SDL opens a device paused, so the callback first runs here, once the accumulator, ring and
    // format are in place.
    SDL_PauseAudioDevice(device, 0);
    return mixer;
}

SdlMixer::~SdlMixer() {
    // The device goes first because its callback reads the ring, the voices and the clips, which
    // are destroyed after this body.
    if (device_) SDL_CloseAudioDevice(device_);  // no callback runs after this
    device_ = 0;
    if (feeder_.joinable()) {
        {
            // Setting the flag under the mutex keeps the feeder from checking it, missing the
            // notify and then sleeping through the join.
            std::lock_guard<std::mutex> lock(wakeMutex_);
            feederQuit_ = true;
        }
        feederWake_.notify_all();
        feeder_.join();
    }
}

void SdlMixer::Lock() const {
    // While SDL's device lock is held the callback does not run, so keep the held section to a few
    // assignments or the sound stutters.
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlMixer::Unlock() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

// --- clips -----------------------------------------------------------------------------------

bool SdlMixer::Load(std::uint64_t key, const std::string& name, const std::int16_t* samples, std::size_t count,
                    int channels, int sampleRate) {
    // A key keeps its first outcome. A failed clip returns false without logging again, and so
    // does a key already taken by a streamed clip.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.ok && !it->second.streamed;
    // The entry is made before the checks so that a failure is remembered. Voices and source_
    // point into these entries; unordered_map keeps them in place when it grows, and nothing here
    // erases one.
    Clip& clip = clips_[key];
    if (!samples || count == 0 || channels < 1 || channels > 2 || sampleRate <= 0 ||
        count % static_cast<std::size_t>(channels) != 0) {
        Log::Error("Sound " + name + ": no usable samples; played as nothing");
        return false;
    }
    const std::size_t frames = count / static_cast<std::size_t>(channels);
    const auto out = static_cast<std::size_t>(channels_);
    if (channels == channels_ && sampleRate == frequency_) {
        clip.data.assign(samples, samples + count);
    } else {
        Resampler r;
        r.Reset(sampleRate, frequency_, channels, channels_);
        // The buffer is sized for the worst case, filled by Convert and Flush in turn, then cut to
        // the frames really written.
        clip.data.resize(r.MaxOutput(frames) * out);
        std::size_t n = r.Convert(samples, frames, clip.data.data());
        n += r.Flush(clip.data.data() + n * out);
        clip.data.resize(n * out);
        clip.data.shrink_to_fit();
    }
    clip.length = static_cast<double>(frames) / sampleRate;
    clip.ok = !clip.data.empty();
    return clip.ok;
}

bool SdlMixer::Load(std::uint64_t key, const std::string& name, std::shared_ptr<const std::vector<std::int16_t>> samples,
                    int channels, int sampleRate) {
    // Only a new key with samples already in the device's rate and channel count can share them.
    // The rest, null included, goes to the copying Load, which does the checks and the logging.
    const bool asTheyAre = samples && !samples->empty() && channels == channels_ && sampleRate == frequency_ &&
                           !clips_.count(key);
    if (!asTheyAre) return Load(key, name, samples ? samples->data() : nullptr, samples ? samples->size() : 0, channels, sampleRate);
    Clip& clip = clips_[key];
    const std::size_t frames = samples->size() / static_cast<std::size_t>(channels);
    clip.length = static_cast<double>(frames) / sampleRate;
    // Sharing ownership keeps the samples alive for voices that hold a bare pointer into them.
    clip.shared = std::move(samples);
    clip.ok = true;
    return true;
}

bool SdlMixer::LoadStream(std::uint64_t key, const std::string& name, const std::uint8_t* fileBytes, std::size_t size) {
    // The mirror of Load's test: a key already loaded as a plain clip is not turned into a
    // streamed one.
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.ok && it->second.streamed;
    Clip& clip = clips_[key];
    clip.streamed = true;
    const std::span<const std::uint8_t> file(fileBytes, fileBytes ? size : 0);
    std::string error;
    switch (DetectSoundFormat(file)) {
        case SoundFormat::Ogg: {
            // This decoder serves only to check the stream and read its format and length; Play
            // opens its own.
            const VorbisStream probe(file);
            if (!probe.ok() || probe.frames() <= 0) {
                error = probe.ok() ? "it holds no samples" : probe.error();
                break;
            }
            // A non-empty file is how Play recognises a stream that needs a decoder. A WAV leaves
            // it empty and fills data, in its own rate and channels, which the feeder converts.
            clip.file = file;
            clip.fileChannels = probe.channels();
            clip.fileRate = probe.sampleRate();
            clip.length = static_cast<double>(probe.frames()) / probe.sampleRate();
            break;
        }
        case SoundFormat::Wav: {
            // A WAV's samples are its bytes: nothing to decode ahead, so they are simply kept.
            DecodedSound wav = DecodeSound(file);
            if (!wav.ok() || wav.samples.empty()) {
                error = wav.ok() ? "it holds no samples" : wav.error;
                break;
            }
            clip.length = static_cast<double>(wav.Frames()) / wav.sampleRate;
            clip.fileChannels = wav.channels;
            clip.fileRate = wav.sampleRate;
            clip.data = std::move(wav.samples);
            break;
        }
        case SoundFormat::Unknown: error = "not a WAV or OGG file"; break;
    }
    if (!error.empty()) {
        Log::Error("Sound " + name + ": cannot be streamed (" + error + "); played as nothing");
        return false;
    }
    clip.ok = true;
    return true;
}

bool SdlMixer::IsLoaded(std::uint64_t key) const {
    auto it = clips_.find(key);
    return it != clips_.end() && it->second.ok;
}

// --- voices ----------------------------------------------------------------------------------

Voice SdlMixer::Play(std::uint64_t key, float volume, bool loop) {
    auto it = clips_.find(key);
    if (it == clips_.end() || !it->second.ok) return {};
    const Clip& clip = it->second;
    if (clip.streamed) {
        // The callback must have left the ring and the feeder the old source before either is set
        // up again.
        StopMusic();
        {
            std::lock_guard<std::mutex> feed(feedMutex_);
            if (!clip.file.empty()) {
                vorbis_ = std::make_unique<VorbisStream>(clip.file);
                if (!vorbis_->ok()) {
                    vorbis_.reset();
                    // The old music is already stopped by now, so a decoder that fails to open
                    // leaves silence.
                    return {};
                }
            }
            pcmPos_ = 0;
            readSinceRewind_ = false;
            resampler_.Reset(clip.fileRate, frequency_, clip.fileChannels, channels_);
            decoded_.resize(static_cast<std::size_t>(kPieceFrames) * 2);
            converted_.resize(resampler_.MaxOutput(kPieceFrames) * static_cast<std::size_t>(channels_));
            // The callback reads none of this while the music is inactive.
            written_.store(0, std::memory_order_relaxed);
            read_.store(0, std::memory_order_relaxed);
            sourceEnded_.store(false, std::memory_order_relaxed);
            musicLoop_.store(loop, std::memory_order_relaxed);
            source_ = &clip;
            streaming_ = true;
        }
        // The first ~0.1 s at once: the music is heard from the next buffer on even when the
        // feeder thread is slow to get a CPU.
        FeedMusic(static_cast<std::size_t>(frequency_ / 10));
        Lock();
        // The music turns active only after the counters are reset and the ring has its first
        // frames, so the callback does not meet a half-prepared stream.
        music_ = {{Gain(volume), true, false}, 0, clip.length};
        Unlock();
        {
            // The flag stays set until the feeder sees it, so a notify sent while the feeder is
            // busy is not lost.
            std::lock_guard<std::mutex> lock(wakeMutex_);
            feederWork_ = true;
        }
        feederWake_.notify_one();
        // A fresh serial makes every handle from earlier music fail Owns.
        serials_[kMusicChannel] = g_nextSerial++;
        return {kMusicChannel, serials_[kMusicChannel]};
    }
    // The search needs the lock because Mix frees channels itself when a clip ends. A paused voice
    // is still active and keeps its channel; with all 32 taken nothing is cut off and the new
    // sound is not played.
    Lock();
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!voices_[c].active) channel = c;
    if (channel >= 0) {
        const std::vector<std::int16_t>& samples = clip.Samples();
        const auto frames = samples.size() / static_cast<std::size_t>(channels_);
        voices_[channel] = {{Gain(volume), true, false}, samples.data(), frames, 0, loop};
    }
    Unlock();
    if (channel < 0) return {};
    serials_[channel] = g_nextSerial++;
    return {channel, serials_[channel]};
}

bool SdlMixer::Owns(Voice voice) const {
    // An empty voice fails on its channel of -1. Serials given out start at 1, so the 0 written by
    // Stop matches no handle from Play. A clip that ended by itself is still owned until its
    // channel is reused, but reads as inactive.
    return voice.channel >= 0 && voice.channel <= kMusicChannel && serials_[voice.channel] == voice.serial;
}

// The callback is cut off first, then the feeder. Taking feedMutex_ waits for at most the piece
// being decoded, after which a null source_ makes FeedMusic leave. The two locks are not held
// together, so they cannot deadlock.
void SdlMixer::StopMusic() {
    Lock();
    music_.active = false;
    Unlock();
    std::lock_guard<std::mutex> feed(feedMutex_);
    source_ = nullptr;
    vorbis_.reset();
    streaming_ = false;
}

void SdlMixer::Stop(Voice voice) {
    if (!Owns(voice)) return;
    if (voice.channel == kMusicChannel) {
        StopMusic();
    } else {
        Lock();
        voices_[voice.channel].active = false;
        Unlock();
    }
    serials_[voice.channel] = 0;
}

bool SdlMixer::IsPlaying(Voice voice) const {
    if (!Owns(voice)) return false;
    Lock();
    const bool playing = PlayingOf(voice).active && !PlayingOf(voice).paused;
    Unlock();
    return playing;
}

bool SdlMixer::IsPaused(Voice voice) const {
    if (!Owns(voice)) return false;
    Lock();
    const bool paused = PlayingOf(voice).active && PlayingOf(voice).paused;
    Unlock();
    return paused;
}

void SdlMixer::Pause(Voice voice, bool paused) {
    if (!Owns(voice)) return;
    Lock();
    PlayingOf(voice).paused = paused;
    Unlock();
}

void SdlMixer::SetVolume(Voice voice, float volume) {
    if (!Owns(voice)) return;
    Lock();
    PlayingOf(voice).gain = Gain(volume);
    Unlock();
}

void SdlMixer::SetLoop(Voice voice, bool loop) {
    if (!Owns(voice)) return;
    if (voice.channel == kMusicChannel) {
        // The loop flag of the music is read by the feeder, not the callback, hence an atomic and
        // no device lock.
        musicLoop_.store(loop, std::memory_order_relaxed);
        return;
    }
    Lock();
    voices_[voice.channel].loop = loop;
    Unlock();
}

double SdlMixer::Position(Voice voice) const {
    if (!Owns(voice)) return 0;
    Lock();
    double at = 0;
    if (voice.channel == kMusicChannel) {
        // The played count runs on across passes, so it is reduced to one: 220500 frames at 44100
        // Hz are 5 s, which in a 2 s clip is 1 s.
        if (music_.active && music_.length > 0)
            at = std::fmod(static_cast<double>(music_.played) / frequency_, music_.length);
    } else if (const Channel& v = voices_[voice.channel]; v.active) {
        // A looping voice that ended exactly with a buffer rests at pos == frames until the next
        // one; the remainder reports that as 0.
        at = static_cast<double>(v.pos % std::max<std::size_t>(v.frames, 1)) / frequency_;
    }
    Unlock();
    return at;
}

void SdlMixer::StopAll() {
    Lock();
    for (Channel& v : voices_) v.active = false;
    Unlock();
    StopMusic();
    std::fill(std::begin(serials_), std::end(serials_), 0);
}

void SdlMixer::Update() {
    if (!feeder_.joinable()) FeedMusic(kFeedPerUpdate);
}

// --- the music feeder ------------------------------------------------------------------------

std::size_t SdlMixer::FeedMusic(std::size_t maxFrames) {
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t added = 0;
    while (added < maxFrames) {
        std::lock_guard<std::mutex> feed(feedMutex_);
        if (!source_ || sourceEnded_.load(std::memory_order_relaxed)) break;
        const std::uint64_t w = written_.load(std::memory_order_relaxed);
        // The counters only grow, so their difference is the fill: 40000 written and 30000 read
        // leaves 22768 of 32768 free. The acquire pairs with Mix's release of read_, so a slot is
        // overwritten only after it was read.
        const std::uint64_t space = kRingFrames - (w - read_.load(std::memory_order_acquire));
        // Asking for the worst case beforehand means a decoded piece always fits whole.
        if (space < resampler_.MaxOutput(kPieceFrames)) break;  // full enough
        const auto inChannels = static_cast<std::size_t>(source_->fileChannels);
        long got = 0;
        if (vorbis_) {
            got = vorbis_->Read(decoded_.data(), kPieceFrames);
        } else {
            const std::size_t frames = source_->data.size() / inChannels;
            got = static_cast<long>(std::min<std::size_t>(kPieceFrames, frames - pcmPos_));
            std::memcpy(decoded_.data(), source_->data.data() + pcmPos_ * inChannels,
                        static_cast<std::size_t>(got) * inChannels * sizeof(std::int16_t));
            pcmPos_ += static_cast<std::size_t>(got);
        }
        std::size_t made = 0;
        if (got > 0) {
            readSinceRewind_ = true;
            made = resampler_.Convert(decoded_.data(), static_cast<std::size_t>(got), converted_.data());
        } else if (got == 0 && musicLoop_.load(std::memory_order_relaxed) && readSinceRewind_) {
            // The next pass follows straight on: the resampler carries over the seam.
            readSinceRewind_ = false;
            pcmPos_ = 0;
            if (!vorbis_ || vorbis_->Seek(0)) continue;
        }
        if (got <= 0) made = resampler_.Flush(converted_.data());
        // A copy that meets the ring's end is split: 1000 frames at slot 32000 go as 768 and then
        // 232 from slot 0.
        for (std::size_t done = 0; done < made;) {
            const std::size_t at = static_cast<std::size_t>((w + done) % kRingFrames);
            const std::size_t n = std::min(made - done, kRingFrames - at);
            std::memcpy(ring_.data() + at * channels, converted_.data() + done * channels,
                        n * channels * sizeof(std::int16_t));
            done += n;
        }
        // Published after the samples are copied, so a callback that sees the new count also sees
        // the samples. The end flag below must follow this store, as Mix relies on that order.
        written_.store(w + made, std::memory_order_release);
        added += made;
        if (got <= 0) {
            sourceEnded_.store(true, std::memory_order_release);
            break;
        }
    }
    return added;
}

void SdlMixer::FeederLoop() {
    // wakeMutex_ is held except during feeding, so Play can set its flag without waiting for a
    // decode. With no music the wait has no timeout and the thread sleeps.
    std::unique_lock<std::mutex> lock(wakeMutex_);
    while (!feederQuit_) {
        // The ring holds ~0.7 s; topping it up every 10 ms keeps it nearly full.
        if (streaming_) feederWake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return feederQuit_ || feederWork_; });
        else feederWake_.wait(lock, [this] { return feederQuit_ || feederWork_; });
        // Cleared before feeding, so that a Play arriving meanwhile sets it again and gets another
        // round.
        feederWork_ = false;
        if (feederQuit_) break;
        lock.unlock();
        FeedMusic();
        lock.lock();
    }
}

// --- mixing ----------------------------------------------------------------------------------

void SdlMixer::Callback(void* self, std::uint8_t* stream, int len) {
    auto* mixer = static_cast<SdlMixer*>(self);
    // SDL gives the length in bytes: 4096 bytes of stereo int16 are 1024 frames.
    mixer->Mix(reinterpret_cast<std::int16_t*>(stream), len / (2 * mixer->channels_));
}

void SdlMixer::Mix(std::int16_t* out, int frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    const std::size_t chunk = sum_.size() / channels;
    auto left = static_cast<std::size_t>(std::max(frames, 0));
    while (left > 0) {
        const std::size_t n = std::min(left, chunk);
        std::int32_t* sum = sum_.data();
        // The accumulator has ample room: 32 clips and the music at full scale reach about 1.08
        // million, far below int32's limit. Only the final sum is clamped.
        std::fill(sum, sum + n * channels, 0);
        for (Channel& v : voices_) {
            if (!v.active || v.paused) continue;
            for (std::size_t i = 0; i < n;) {
                if (v.pos >= v.frames) {
                    if (!v.loop) break;
                    v.pos = 0;  // the next pass starts in the same buffer: no gap at the seam
                }
                const std::size_t take = std::min(n - i, v.frames - v.pos);
                const std::int16_t* src = v.data + v.pos * channels;
                std::int32_t* dst = sum + i * channels;
                for (std::size_t k = 0; k < take * channels; ++k) dst[k] += (src[k] * v.gain) >> 12;
                i += take;
                v.pos += take;
            }
            // Freed in the same buffer in which the last frame is mixed, so the channel can be
            // reused at once.
            if (!v.loop && v.pos >= v.frames) v.active = false;
        }
        if (music_.active && !music_.paused) {
            // The callback is the only one to move read_ while the music is active, so a relaxed
            // load is enough.
            const std::uint64_t r = read_.load(std::memory_order_relaxed);
            const std::uint64_t avail = written_.load(std::memory_order_acquire) - r;
            const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(avail, n));
            for (std::size_t done = 0; done < take;) {
                const auto at = static_cast<std::size_t>((r + done) % kRingFrames);
                const std::size_t part = std::min(take - done, kRingFrames - at);
                const std::int16_t* src = ring_.data() + at * channels;
                std::int32_t* dst = sum + done * channels;
                for (std::size_t k = 0; k < part * channels; ++k) dst[k] += (src[k] * music_.gain) >> 12;
                done += part;
            }
            read_.store(r + take, std::memory_order_release);
            music_.played += take;
            // Ended once the feeder has written its last frame and all of it was heard; short of
            // that an empty ring is a late feeder, heard as a moment of silence.
            if (take == avail && sourceEnded_.load(std::memory_order_acquire) &&
                written_.load(std::memory_order_acquire) == r + take)
                music_.active = false;
        }
        for (std::size_t k = 0; k < n * channels; ++k)
            out[k] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[k], -32768, 32767));
        out += n * channels;
        left -= n;
    }
}

}  // namespace dressup::sdl
