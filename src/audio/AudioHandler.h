// AudioHandler: one sound, made by AudioController::Play on its own scene object
// ("__SOUND[name]") with one AudioSource. Configure it with chained calls, then Start it:
//
//     AudioController::Play("btn_1").Group(StreamGroup::FX).Start();
//
// Loop must come before Start: Start decides from the looping flag whether the sound removes
// itself. A sound that does not loop is removed when its clip has played to the end.
#pragma once

#include "audio/StreamGroup.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

class AudioHandler : public dressup::Component {
public:
    // Handler of OnSoundCompleted: takes the handler whose clip has played to its end.
    using Action = void(AudioHandler& _auh);

    // The audio source on the same object, taken on creation.
    dressup::Ref<dressup::AudioSource> aus;
    StreamGroup curStreamGroup = StreamGroup::FX;

    template <class V> void Fields(V& v) { v("curStreamGroup", curStreamGroup); }
    // Dumps only; the channel is shown as how many handlers it has.
    template <class V> void State(V& v) {
        v("aus", aus);
        v("OnSoundCompleted", OnSoundCompleted.size());
    }

    void OnCreate() override;

    // Volume 0..1 of the audio source.
    AudioHandler& Volume(float volume);
    AudioHandler& Loop(bool _loop);
    AudioHandler& Group(StreamGroup group);
    // The sound's object survives scene loads.
    AudioHandler& DontDestroy();
    // Plays the clip from its beginning; a sound that does not loop then removes itself one
    // clip length later. Nothing without a clip.
    AudioHandler& Start();
    // The clip's length in seconds (0 without a clip).
    float length() const;
    explicit operator float() const { return length(); }

    template <class C, class M> void AddOnSoundCompleted(C* obj, M method) { OnSoundCompleted.Add(obj, method); }
    template <class C, class M> void RemoveOnSoundCompleted(C* obj, M method) { OnSoundCompleted.Remove(obj, method); }
    dressup::Event<AudioHandler&>::Token AddOnSoundCompleted(std::function<Action> fn) {
        return OnSoundCompleted.Add(std::move(fn));
    }
    void RemoveOnSoundCompleted(dressup::Event<AudioHandler&>::Token token) { OnSoundCompleted.Remove(token); }

private:
    dressup::Routine IeRemove();

    // Only the handler publishes that its clip has ended.
    dressup::Event<AudioHandler&> OnSoundCompleted;
};

// What AudioController::Play returns: the new sound, or none when no loaded clip has the name.
// The chained calls do nothing on none, so a caller's chain (and whatever it does after it)
// runs either way. It reads as none once the sound has been removed.
class AudioHandlerRef {
public:
    AudioHandlerRef() = default;
    AudioHandlerRef(AudioHandler* handler) : handler_(handler) {}

    AudioHandlerRef& Volume(float volume) {
        if (AudioHandler* h = get()) h->Volume(volume);
        return *this;
    }
    AudioHandlerRef& Loop(bool _loop) {
        if (AudioHandler* h = get()) h->Loop(_loop);
        return *this;
    }
    AudioHandlerRef& Group(StreamGroup group) {
        if (AudioHandler* h = get()) h->Group(group);
        return *this;
    }
    AudioHandlerRef& DontDestroy() {
        if (AudioHandler* h = get()) h->DontDestroy();
        return *this;
    }
    AudioHandlerRef& Start() {
        if (AudioHandler* h = get()) h->Start();
        return *this;
    }
    // The clip's length in seconds; 0 for none.
    explicit operator float() const { return get() ? get()->length() : 0.0f; }

    AudioHandler* get() const { return handler_.Get(); }
    AudioHandler* operator->() const { return handler_.operator->(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    dressup::Ref<AudioHandler> handler_;
};
