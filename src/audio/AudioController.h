// AudioController: every sound of the game by clip name, through one static entry point.
//
// All clips are loaded once at start-up (CreateAtStartup) and kept for the run, so Play never
// loads anything; Play is a linear search by name. The controller owns the live sounds through
// list_CurClips; entries whose object a scene change destroyed read as none and every walk
// skips them.
#pragma once

#include <string>
#include <vector>

#include "audio/AudioHandler.h"
#include "audio/StreamGroup.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

class AudioController : public dressup::Component {
public:
    // Loaded in this order, so a voiced clip shadows an effect of the same name.
    static constexpr const char* kVoicedFolder = "Sounds/Multilanguage/Russian";
    static constexpr const char* kEffectsFolder = "Sounds/NonLanguage";

    static inline dressup::Ref<AudioController> instance;
    // Every clip loaded at start-up, in load order.
    static inline std::vector<const dressup::AudioClip*> list_srcClips;
    // The sounds made by Play and not yet removed.
    static inline std::vector<dressup::Ref<AudioHandler>> list_CurClips;

    // Dumps only: the class-level clips and live sounds.
    template <class V> void State(V& v) {
        v("list_srcClips", list_srcClips);
        v("list_CurClips", list_CurClips);
    }

    void OnCreate() override;

    // A new, silent sound of the first loaded clip named `_name` (exact match); none, with an
    // error line, when there is no such clip. An effect (FX).
    static AudioHandlerRef Play(const std::string& _name);
    // The same in `group`; none, silently, while the group's switch is off (SoundSwitches).
    static AudioHandlerRef Play(const std::string& _name, StreamGroup group);
    // Stops and removes every live sound of that clip; returns how many.
    static int StopSound(const std::string& snd_name);
    // Stops and removes the live sounds; with `leave_music` the MUSIC sounds keep playing.
    static void Release(bool leave_music);
    static void Release(StreamGroup group);
    // True when a live sound of that clip (or group) is playing at this moment.
    static bool IsSoundPlaying(const std::string& _clipName);
    static bool IsSoundPlaying(StreamGroup group);

    // Subscribes the completion handling to the sound, so it is removed when its clip ends.
    void StartWaitRemove(AudioHandler& auh);

    // True when a clip of that name was loaded.
    static bool HasClip(const std::string& _name);

    // Start-up hook (after the first scene has loaded): loads every clip and makes the
    // persistent "__AUDIO__" object.
    static void CreateAtStartup();
    // Loads the clips of the sound folders not loaded yet (at start-up every one; later those
    // that have appeared since: the web page fetches the music after the first frame), after
    // those already loaded. Returns how many were added.
    static int LoadArrivedClips();
    // Forgets the class-level state (the clip pointers die with the resource cache). Every
    // fresh engine does this, as a new run starts without the earlier run's clips.
    static void ResetClassState();

private:
    static inline dressup::ResetHook resetClassState_{[] { ResetClassState(); }};
    void Auh_OnSoundCompleted(AudioHandler& _auh);
};
