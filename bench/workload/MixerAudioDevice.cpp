/*
 * Gives callers voice numbers of their own and maps them to mixer voices, so that a sound can be
 * held before its samples exist. Play either starts the sound at once or leaves it pending while a
 * worker thread decodes the clip; Update, which has to be called regularly, starts pending sounds
 * and drops finished ones. Both go through Ready, which collects the worker and hands the samples
 * to the mixer. Workers touch only their own Decode entry and the clip; the voice table and the
 * mixer calls belong to the calling thread.
 */
#include "MixerAudioDevice.h"

#include <SDL.h>

#include <cmath>

#include "platform/audio/Audio.h"

namespace dressup::workload {

// Workers use their Decode entry and the clip by pointer, so they are joined before the map goes;
// destroying a joinable std::thread would also end the program. Clips must therefore outlive their
// decoding.
MixerAudioDevice::~MixerAudioDevice() {
    mixer_.StopAll();
    for (auto& [id, d] : decodes_)
        if (d->worker.joinable()) d->worker.join();
}

void MixerAudioDevice::Preload(const AudioClip& clip) {
    auto& slot = decodes_[clip.id()];
    // An entry exists from the start of decoding until Ready collects it, so a second request in
    // between starts no second thread.
    if (slot) return;
    slot = std::make_unique<Decode>();
    slot->clip = &clip;
    Decode* d = slot.get();
    // The entry is on the heap, so the captured pointer stays valid when the map rehashes.
    d->worker = std::thread([d] {
        d->clip->Samples();
        d->done.store(true, std::memory_order_release);
    });
}

MixerAudioDevice::Readiness MixerAudioDevice::Ready(const AudioClip& clip) {
    if (mixer_.IsLoaded(clip.id())) return Readiness::Ready;
    auto it = decodes_.find(clip.id());
    if (it != decodes_.end()) {
        if (!it->second->done.load(std::memory_order_acquire)) return Readiness::Waiting;
        // The flag is the worker's last step, so this join hardly waits. The acquire load above
        // pairs with its release store and makes the decoded samples visible here.
        it->second->worker.join();
        decodes_.erase(it);
    }
    // Short clips that nobody preloaded are decoded here, on first play. A clip the mixer
    // refused once stays refused (Load remembers it), so this is not retried every frame.
    const std::vector<std::int16_t>& samples = clip.Samples();
    return mixer_.Load(clip.id(), clip.name, samples.data(), samples.size(), clip.channels, clip.frequency)
               ? Readiness::Ready
               : Readiness::Failed;
}

// Volume and loop are read from the state only now, so changes made while the sound was pending
// take effect.
void MixerAudioDevice::Start(State& s) {
    s.pending = false;
    s.voice = mixer_.Play(s.clip->id(), s.volume, s.loop);
    s.startedMs = SDL_GetTicks64();
}

AudioDevice::Voice MixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    if (clip.length <= 0) return 0;
    // Long clips (music) decode on a worker and start when ready; short ones decode at once.
    if (clip.length > kDecodeAtOnceSeconds && !clip.IsDecoded()) Preload(clip);
    // Numbering starts at 1, which leaves 0 to mean that nothing plays.
    const Voice v = next_++;
    State& s = voices_[v];
    s.clip = &clip;
    s.volume = volume;
    s.loop = loop;
    switch (Ready(clip)) {
    case Readiness::Ready: Start(s); return v;
    case Readiness::Waiting: s.pending = true; return v;
    case Readiness::Failed: break;
    }
    voices_.erase(v);  // undecodable: played as nothing (the clip or the mixer logged why)
    return 0;
}

void MixerAudioDevice::Stop(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (!it->second.pending) mixer_.Stop(it->second.voice);
    voices_.erase(it);
}

void MixerAudioDevice::SetVolume(Voice voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = volume;
    if (!it->second.pending) mixer_.SetVolume(it->second.voice, volume);
}

void MixerAudioDevice::SetLoop(Voice voice, bool loop) {
    // The mixer fixes looping when a sound starts; a pending one takes the new flag.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void MixerAudioDevice::Pause(Voice voice, bool paused) {
    if (paused) Stop(voice);
}

bool MixerAudioDevice::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A pending sound counts as playing, so a caller does not take it for finished before it has
    // begun.
    return it->second.pending || mixer_.IsPlaying(it->second.voice);
}

double MixerAudioDevice::Position(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.pending || !mixer_.IsPlaying(it->second.voice)) return 0;
    // Measured by the clock since Start, not by the mixer. After 7.5 s a looping 3 s clip gives
    // 1.5; one without loop is held at 3.
    const double t = static_cast<double>(SDL_GetTicks64() - it->second.startedMs) / 1000.0;
    const double length = it->second.clip->length;
    return it->second.loop ? std::fmod(t, length) : std::min(t, length);
}

void MixerAudioDevice::Update() {
    finished_.clear();
    for (auto& [v, s] : voices_) {
        if (s.pending) {
            const Readiness r = Ready(*s.clip);
            if (r == Readiness::Ready) Start(s);
            else if (r == Readiness::Failed) finished_.push_back(v);
        } else if (!mixer_.IsPlaying(s.voice)) {
            finished_.push_back(v);
        }
    }
    // Erased after the walk, since erasing the current entry inside the range-for would invalidate
    // its iterator.
    for (Voice v : finished_) voices_.erase(v);
}

void MixerAudioDevice::StopAll() {
    // Decodes in progress carry on, and their samples can still serve a later Play.
    mixer_.StopAll();
    voices_.clear();
}

}  // namespace dressup::workload
