#include "audio/AudioHandler.h"

#include "platform/core/Engine.h"

using namespace dressup;

void AudioHandler::OnCreate() { aus = GetComponent<AudioSource>(); }

AudioHandler& AudioHandler::Volume(float volume) {
    if (aus) aus->SetVolume(volume);
    return *this;
}

AudioHandler& AudioHandler::Loop(bool _loop) {
    if (aus) aus->SetLoop(_loop);
    return *this;
}

AudioHandler& AudioHandler::Group(StreamGroup group) {
    curStreamGroup = group;
    return *this;
}

AudioHandler& AudioHandler::DontDestroy() {
    Engine::Get().DontDestroyOnLoad(sceneObject());
    return *this;
}

AudioHandler& AudioHandler::Start() {
    if (!aus || !aus->clip) return *this;
    aus->Play();
    if (!aus->loop) StartRoutine(IeRemove());
    return *this;
}

float AudioHandler::length() const { return aus && aus->clip ? aus->clip->length : 0.0f; }

Routine AudioHandler::IeRemove() {
    // The clip ends one clip length after Start on the clock the sound device plays on: game
    // time without a window, real time with one. Waiting game seconds would cut a click short
    // (or keep a finished one) as soon as a developer changes the time scale in a window, so
    // the wait follows the device; a sound the device could not start waits game seconds.
    if (aus && aus->voice() != 0) {
        while (aus && aus->isPlaying()) co_await NextFrame{};
    } else {
        co_await Seconds{length()};
    }
    OnSoundCompleted.Invoke(*this);
}
