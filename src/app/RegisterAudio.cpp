// Component types of src/audio/ (sound playback and music).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterAudioTypes() {
}

}  // namespace dressup
