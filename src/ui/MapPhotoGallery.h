// MapPhotoGallery: a character's last photos as small pictures on the map, newest first, one
// decoded per frame from the scene's start; a tap on one shows it large in the viewer. Frames
// without a photo stay hidden.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/routine/Routine.h"
#include "platform/ui/UI.h"
#include "ui/PhotoViewer.h"

class MapPhotoGallery : public dressup::Component {
public:
    // Whose photos ("Character1").
    std::string character;
    // The frames, newest photo first: each has a UIButton and a child UIImage named "Picture".
    std::vector<dressup::Ref<dressup::SceneObject>> frames;
    dressup::Ref<PhotoViewer> viewer;
    // Thumbnails are decoded this many times smaller a side than the photo.
    int thumbnailShrink = 8;

    template <class V> void Fields(V& v) {
        v("character", character);
        v("frames", frames);
        v("viewer", viewer);
        v("thumbnailShrink", thumbnailShrink);
    }
    template <class V> void State(V& v) { v("photos", photos_); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    dressup::Routine IeLoadThumbnails();
    void Open(std::size_t index);
    std::vector<std::string> photos_;
    std::vector<std::unique_ptr<dressup::Sprite>> thumbnails_;
};
