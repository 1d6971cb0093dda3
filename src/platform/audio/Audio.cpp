/*
 * Plays sounds through a replaceable device; the headless one keeps time without decoding
 * anything, working out each voice's state from the engine clock. A clip reads its sound
 * information when built and decodes on first use. A source holds at most one voice handle, where
 * 0 means none, and passes its volume and loop settings to the device, with OnAfterFrame picking
 * up fields that were changed directly. InstallAudio adds the end-of-frame Update in which the
 * headless device frees ended voices.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/SoundFile.h"
#include "platform/scene/SceneData.h"

namespace dressup {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};

// A NaN volume becomes silence instead of reaching the device.
float Clamp01f(float v) { return std::isnan(v) ? 0.0f : Clamp01(v); }

// Built on first use and never left null, because SetDevice turns null into a headless device.
std::unique_ptr<AudioDevice>& DeviceSlot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<HeadlessAudioDevice>();
    return device;
}
}  // namespace

// --- devices ---------------------------------------------------------------------------------

namespace Audio {
AudioDevice& Device() { return *DeviceSlot(); }
void SetDevice(std::unique_ptr<AudioDevice> device) {
    DeviceSlot()->StopAll();
    DeviceSlot() = device ? std::move(device) : std::make_unique<HeadlessAudioDevice>();
}
}  // namespace Audio

// A handle joins a serial number with a slot index in its low bits. After slot 3 is reused, an old
// handle still points there, but its serial differs, so the lookup fails. Zero is refused because
// free slots hold 0.
const HeadlessAudioDevice::State* HeadlessAudioDevice::Find(Voice voice) const {
    const std::size_t index = voice & ((Voice{1} << kSlotBits) - 1);
    return voice != 0 && index < slots_.size() && slots_[index].voice == voice ? &slots_[index] : nullptr;
}

HeadlessAudioDevice::State* HeadlessAudioDevice::Find(Voice voice) {
    return const_cast<State*>(static_cast<const HeadlessAudioDevice*>(this)->Find(voice));
}

void HeadlessAudioDevice::Free(State& s) {
    s.voice = 0;
    free_.push_back(static_cast<std::uint32_t>(&s - slots_.data()));  // capacity kept >= slots
    --live_;
}

// For a paused voice the clock stands still at the moment of the pause.
double HeadlessAudioDevice::Elapsed(const State& s) const {
    return (s.paused ? s.pausedAt : Engine::Get().preciseTime()) - s.startedAt;
}

AudioDevice::Voice HeadlessAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.length <= 0) return 0;
    std::size_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() >= (std::size_t{1} << kSlotBits)) return 0;  // a million sounds at once
        index = slots_.size();
        slots_.emplace_back();
        free_.reserve(slots_.capacity());
    }
    // Taken after emplace_back, which may move the slots.
    State& s = slots_[index];
    s = {};
    s.voice = (next_++ << kSlotBits) | index;
    s.length = clip.length;
    s.startedAt = Engine::Get().preciseTime();
    s.volume = volume;
    s.loop = loop;
    ++live_;
    return s.voice;
}

void HeadlessAudioDevice::Stop(Voice voice) {
    if (State* s = Find(voice)) Free(*s);
}

void HeadlessAudioDevice::SetVolume(Voice voice, float volume) {
    if (State* s = Find(voice)) s->volume = volume;
}

void HeadlessAudioDevice::SetLoop(Voice voice, bool loop) {
    State* found = Find(voice);
    if (!found || found->loop == loop) return;
    State& s = *found;
    // A sound that already ended stays ended; switching a loop off lets the current pass finish.
    if (!s.loop && Elapsed(s) + 1e-6 >= s.length) return;
    // Drops the finished passes: 7 seconds into a looping 2-second clip, the start moves by 6, so
    // 1 second has elapsed and 1 remains.
    if (s.loop) s.startedAt += std::floor(Elapsed(s) / s.length) * s.length;
    s.loop = loop;
}

void HeadlessAudioDevice::Pause(Voice voice, bool paused) {
    State* found = Find(voice);
    if (!found || found->paused == paused) return;
    State& s = *found;
    // Resuming moves the start by the length of the pause: started at 10, paused at 13, resumed at
    // 20, the start becomes 17 and 3 seconds have elapsed.
    const double now = Engine::Get().preciseTime();
    if (paused) s.pausedAt = now;
    else s.startedAt += now - s.pausedAt;
    s.paused = paused;
}

bool HeadlessAudioDevice::IsPlaying(Voice voice) const {
    const State* s = Find(voice);
    // A paused voice counts as not playing, yet it keeps its slot.
    if (!s || s->paused) return false;
    // The same tolerance as frame routines' waits, so a wait of one clip length and the end of
    // the clip fall in the same frame.
    return s->loop || Elapsed(*s) + 1e-6 < s->length;
}

double HeadlessAudioDevice::Position(Voice voice) const {
    const State* s = Find(voice);
    if (!s) return 0;
    const double e = std::max(0.0, Elapsed(*s));
    if (s->loop) return std::fmod(e, s->length);
    return e + 1e-6 < s->length ? e : 0;
}

float HeadlessAudioDevice::VolumeOf(Voice voice) const {
    const State* s = Find(voice);
    return s ? s->volume : 0;
}

// Frees voices that ended by themselves; looping and paused ones keep their slots. Freeing does
// not resize slots_, so the loop can go on.
void HeadlessAudioDevice::Update() {
    for (State& s : slots_)
        if (s.voice && !s.loop && !s.paused && Elapsed(s) + 1e-6 >= s.length) Free(s);
}

void HeadlessAudioDevice::StopAll() {
    for (State& s : slots_)
        if (s.voice) Free(s);
}

// --- AudioClip -------------------------------------------------------------------------------

AudioClip::AudioClip(std::string clipName, std::vector<unsigned char> fileBytes)
    : name(std::move(clipName)), id_(g_nextClipId++), fileBytes_(std::move(fileBytes)) {
    // Unreadable sound information leaves ok_ unset and the length and format fields at their
    // defaults.
    const SoundInfo info = ReadSoundInfo(std::span<const std::uint8_t>(fileBytes_.data(), fileBytes_.size()));
    if (!info.ok()) return;
    ok_ = true;
    length = static_cast<float>(info.lengthSeconds);
    channels = info.channels;
    frequency = info.sampleRate;
    frames = info.frames;
}

void AudioClip::Decode(int segments, const ForEachJob* forEach) const {
    // Runs once per clip while concurrent callers wait, so the first caller's segment count
    // decides. Segments are tried for Ogg only; if that fails, the whole file is decoded in one
    // go.
    std::call_once(decodeOnce_, [&] {
        const std::span<const std::uint8_t> file(fileBytes_.data(), fileBytes_.size());
        std::string why;
        auto samples = std::make_shared<std::vector<std::int16_t>>();
        const bool split = forEach && segments > 1 && DetectSoundFormat(file) == SoundFormat::Ogg &&
                           DecodeVorbisInSegments(file, segments, *forEach, *samples, why);
        if (!split) {
            DecodedSound d = DecodeSound(file);
            if (d.ok()) *samples = std::move(d.samples);
            else Log::Error("Sound \"" + name + "\": could not decode (" + d.error + "); it plays as silence");
        }
        samples_ = std::move(samples);
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        if (!streamed()) std::vector<unsigned char>().swap(fileBytes_);  // the samples replace the file
        decoded_ = true;
    });
}

const std::vector<std::int16_t>& AudioClip::Samples() const {
    Decode(1, nullptr);
    return *samples_;
}

// The shared pointer keeps the samples alive even after the clip is gone.
std::shared_ptr<const std::vector<std::int16_t>> AudioClip::SharedSamples() const {
    Decode(1, nullptr);
    return samples_;
}

const std::vector<std::int16_t>& AudioClip::DecodeInSegments(int segments, const ForEachJob& forEach) const {
    Decode(segments, &forEach);
    return *samples_;
}

// --- AudioSource -----------------------------------------------------------------------------

void AudioSource::Play() {
    AudioDevice& d = Audio::Device();
    if (voice_) d.Stop(voice_);
    voice_ = 0;
    paused_ = false;
    if (!clip) return;
    // The unclamped value is stored because OnAfterFrame compares it with the field: a volume of 3
    // stored as 1 would be sent again every frame.
    sentVolume_ = volume;
    sentLoop_ = loop;
    voice_ = d.Play(*clip, Clamp01f(volume), loop);
}

void AudioSource::Stop() {
    if (voice_) Audio::Device().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Pause() {
    // An ended sound is refused; on the headless device, pausing it would keep its slot from being
    // freed.
    if (!voice_ || paused_ || !Audio::Device().IsPlaying(voice_)) return;
    Audio::Device().Pause(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!voice_ || !paused_) return;
    Audio::Device().Pause(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const { return voice_ && Audio::Device().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ ? static_cast<float>(Audio::Device().Position(voice_)) : 0.0f; }

void AudioSource::SetVolume(float v) {
    volume = v;
    sentVolume_ = v;
    if (voice_) Audio::Device().SetVolume(voice_, Clamp01f(v));
}

void AudioSource::SetLoop(bool on) {
    loop = on;
    sentLoop_ = on;
    if (voice_) Audio::Device().SetLoop(voice_, on);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Drops the voice, so enabling again starts the clip over, if playOnAwake is set.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnAfterFrame() {
    if (!voice_) return;
    if (volume != sentVolume_) SetVolume(volume);
    if (loop != sentLoop_) SetLoop(loop);
}

// A looping voice would otherwise play on with no source to stop it.
AudioSource::~AudioSource() { Stop(); }

// --- start-up --------------------------------------------------------------------------------

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>("AudioSource"); }

void RegisterAudioResources() {
    Resources::RegisterLoader<AudioClip>({".ogg", ".wav"}, [](const ResourceFile& f) -> std::unique_ptr<AudioClip> {
        auto clip = std::make_unique<AudioClip>(f.name, f.bytes);
        if (!clip->ok()) {
            // Read again only for the error text, which the clip does not keep.
            const SoundInfo info = ReadSoundInfo(std::span<const std::uint8_t>(f.bytes.data(), f.bytes.size()));
            Log::Error("Sound \"" + f.resourcePath + "\": " + info.error + "; not loaded");
            return nullptr;
        }
        return clip;
    });
}

void InstallAudio() {
    // The device is static and survives an engine reset, so voices timed by an earlier clock are
    // dropped here.
    Audio::Device().StopAll();
    Engine::Get().AddFrameHook(FramePhase::EndOfFrame, [] { Audio::Device().Update(); });
}

}  // namespace dressup
