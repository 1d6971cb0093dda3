// MusicController: background music for the whole run. Plays one of the tracks at random and,
// whenever no music is playing any more, starts one of the other tracks, so a track never
// follows itself. The music survives scene loads, so a scene change neither restarts nor
// doubles it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace Quorvin {

class MusicController : public dressup::Component {
public:
    static inline dressup::Ref<MusicController> instance;
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};

    std::vector<std::string> list_Music{"music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"};
    // The track started last.
    std::string last;

    template <class V> void Fields(V& v) {
        v("list_Music", list_Music);
        v("last", last);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    // Start-up hook (after the first scene has loaded): makes the persistent
    // "__MusicController__" object.
    static void CreateAtStartup();

private:
    bool AnyTrackLoaded() const;
    void PlayTrack(const std::string& name);
};

}  // namespace Quorvin
