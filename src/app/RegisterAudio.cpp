// Component types of src/audio/ (sound playback and music).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "audio/AudioController.h"
#include "audio/AudioHandler.h"
#include "audio/MusicController.h"

namespace dressup {

void RegisterAudioTypes() {
    ComponentRegistry::Register<AudioController>("AudioController");
    ComponentRegistry::Register<AudioHandler>("AudioHandler");
    ComponentRegistry::Register<Quorvin::MusicController>("MusicController");
}

}  // namespace dressup
