/*
 * Makes, tracks and removes sounds by clip name, keeping its state in static lists so callers need
 * no controller object. LoadArrivedClips fills list_srcClips; Play finds a clip there, builds an
 * object with an AudioSource and an AudioHandler, and records the handler in list_CurClips. The
 * entry leaves when the clip completes, through Auh_OnSoundCompleted, or when StopSound or Release
 * picks it. Completion is subscribed on the current instance, so a controller has to exist before
 * Play for that path to work.
 */
#include "audio/AudioController.h"

#include <algorithm>

#include "audio/SoundSwitches.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

using namespace dressup;

namespace {

// The live sounds that `match` picks, stopped and destroyed; the list is changed after the walk.
template <class Match>
int StopWhere(Match match) {
    std::vector<AudioHandler*> noted;
    for (const Ref<AudioHandler>& ref : AudioController::list_CurClips) {
        AudioHandler* h = ref.Get();
        // Sounds already being destroyed are skipped, so a repeated call does not stop or count
        // them again.
        if (!h || h->sceneObject().isDestroying() || !match(*h)) continue;
        if (h->aus) h->aus->Stop();
        noted.push_back(h);
        Destroy(h->sceneObject());
    }
    auto& list = AudioController::list_CurClips;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<AudioHandler>& r) {
                                  // Only handlers noted above are erased. A dead reference reads
                                  // as null, which is never noted, so it stays in the list and is
                                  // not counted.
                                  return std::find(noted.begin(), noted.end(), r.Get()) != noted.end();
                              }),
               list.end());
    return static_cast<int>(noted.size());
}

template <class Match>
bool AnyPlaying(Match match) {
    for (const Ref<AudioHandler>& ref : AudioController::list_CurClips) {
        AudioHandler* h = ref.Get();
        // A sound that Play has made but nobody has started yet does not count as playing.
        if (h && !h->sceneObject().isDestroying() && match(*h) && h->aus && h->aus->isPlaying()) return true;
    }
    return false;
}

bool ClipNamed(const AudioHandler& h, const std::string& name) {
    // A handler without a source or clip matches no name.
    return h.aus && h.aus->clip && h.aus->clip->name == name;
}

const AudioClip* FindClip(const std::string& name) {
    for (const AudioClip* clip : AudioController::list_srcClips)
        if (clip && clip->name == name) return clip;
    // The first match wins, so load order decides between clips of the same name.
    return nullptr;
}

}  // namespace

void AudioController::OnCreate() { instance = this; }

bool AudioController::HasClip(const std::string& _name) { return FindClip(_name) != nullptr; }

AudioHandlerRef AudioController::Play(const std::string& _name) { return Play(_name, StreamGroup::FX); }

AudioHandlerRef AudioController::Play(const std::string& _name, StreamGroup group) {
    // The switch is tested before the search, so a missing clip logs no error while its group is
    // off.
    if (!SoundSwitches::IsOn(group)) return {};
    const AudioClip* found = FindClip(_name);
    if (!found) {
        Log::Error("ЗВУК НЕ НАЙДЕН " + _name);
        return {};
    }
    SceneObject& obj = Engine::Get().CreateObject("__SOUND[" + _name + "]");
    AudioSource& source = obj.AddComponent<AudioSource>();
    source.clip = found;
    AudioHandler& handler = obj.AddComponent<AudioHandler>();
    handler.curStreamGroup = group;
    list_CurClips.push_back(Ref<AudioHandler>(handler));
    // Without a controller the sound is still returned and listed, but its completion will not
    // remove it.
    if (instance) instance->StartWaitRemove(handler);
    return AudioHandlerRef(&handler);
}

int AudioController::StopSound(const std::string& snd_name) {
    return StopWhere([&](const AudioHandler& h) { return ClipNamed(h, snd_name); });
}

void AudioController::Release(bool leave_music) {
    // Without the flag every sound goes and the list is emptied; with it the music stays.
    for (const Ref<AudioHandler>& ref : list_CurClips) {
        AudioHandler* h = ref.Get();
        if (!h || h->sceneObject().isDestroying()) continue;
        if (leave_music && h->curStreamGroup == StreamGroup::MUSIC) continue;
        if (h->aus) h->aus->Stop();
        Destroy(h->sceneObject());
    }
    if (!leave_music) {
        list_CurClips.clear();
        return;
    }
    // Dead references go too: from an effect, a dead entry and a MUSIC sound, only the MUSIC entry
    // remains.
    list_CurClips.erase(std::remove_if(list_CurClips.begin(), list_CurClips.end(),
                                       [](const Ref<AudioHandler>& r) {
                                           return !r || r->curStreamGroup != StreamGroup::MUSIC;
                                       }),
                        list_CurClips.end());
}

void AudioController::Release(StreamGroup group) {
    StopWhere([&](const AudioHandler& h) { return h.curStreamGroup == group; });
}

bool AudioController::IsSoundPlaying(const std::string& _clipName) {
    return AnyPlaying([&](const AudioHandler& h) { return ClipNamed(h, _clipName); });
}

bool AudioController::IsSoundPlaying(StreamGroup group) {
    return AnyPlaying([&](const AudioHandler& h) { return h.curStreamGroup == group; });
}

void AudioController::StartWaitRemove(AudioHandler& auh) { auh.AddOnSoundCompleted(this, &AudioController::Auh_OnSoundCompleted); }

void AudioController::Auh_OnSoundCompleted(AudioHandler& _auh) {
    // Unsubscribes with the same object and method pair that StartWaitRemove used.
    _auh.RemoveOnSoundCompleted(this, &AudioController::Auh_OnSoundCompleted);
    // The entry is erased before the object is destroyed, while the reference can still be
    // compared with the handler.
    list_CurClips.erase(std::remove_if(list_CurClips.begin(), list_CurClips.end(),
                                       [&](const Ref<AudioHandler>& r) { return r.Get() == &_auh; }),
                        list_CurClips.end());
    Destroy(_auh.sceneObject());
}

void AudioController::CreateAtStartup() {
    LoadArrivedClips();
    SceneObject& obj = Engine::Get().CreateObject("__AUDIO__");
    obj.AddComponent<AudioController>();
    Engine::Get().DontDestroyOnLoad(obj);
}

int AudioController::LoadArrivedClips() {
    int added = 0;
    for (const char* folder : {kVoicedFolder, kEffectsFolder})
        for (const AudioClip* clip : Resources::LoadAll<AudioClip>(folder))
            if (std::find(list_srcClips.begin(), list_srcClips.end(), clip) == list_srcClips.end()) {
                // Clips are compared by pointer, and new ones go at the end, so an earlier clip
                // keeps precedence over a later one of the same name.
                list_srcClips.push_back(clip);
                ++added;
            }
    return added;
}

// This only empties the lists and the reference; it stops no sound and destroys no object.
void AudioController::ResetClassState() {
    instance = nullptr;
    list_srcClips.clear();
    list_CurClips.clear();
}
