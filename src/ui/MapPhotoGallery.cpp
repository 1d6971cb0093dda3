/*
 * Hides the frames on creation, then a routine begun at start fills them one by one from the
 * album's latest photos. A path and its sprite are added together, so one index serves photos_,
 * thumbnails_ and the frame's click handler. The sprites belong to thumbnails_, while the pictures
 * hold bare pointers to them.
 */
#include "ui/MapPhotoGallery.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/data/ImageFile.h"
#include "ui/PhotoAlbum.h"

using namespace dressup;

namespace {
UIImage* PictureOf(SceneObject& frame) {
    SceneObject* picture = frame.FindChild("Picture");
    return picture ? picture->GetComponent<UIImage>() : nullptr;
}
}  // namespace

void MapPhotoGallery::OnCreate() {
    for (const Ref<SceneObject>& frame : frames)
        if (frame) frame->SetActive(false);
}

void MapPhotoGallery::OnStart() { StartRoutine(IeLoadThumbnails()); }

// One photo decoded a frame, so entering the map does not stall on a full gallery.
Routine MapPhotoGallery::IeLoadThumbnails() {
    const std::vector<std::string> latest = PhotoAlbum::Latest(character, static_cast<int>(frames.size()));
    std::size_t shown = 0;
    for (const std::string& path : latest) {
        if (shown >= frames.size()) break;
        std::unique_ptr<Sprite> thumb = LoadPhotoSprite(path, std::clamp(thumbnailShrink, 1, kMaxShrink));
        SceneObject* frame = frames[shown].Get();
        if (thumb && frame) {  // a broken file is skipped, the next photo takes its frame
            if (UIImage* picture = PictureOf(*frame)) picture->sprite = thumb.get();
            if (UIButton* button = frame->GetComponent<UIButton>()) {
                // Taken before the push below, so it is the slot this photo's path will get. With
                // three files and the second broken, the third lands in frame 1 with index 1.
                const std::size_t index = photos_.size();
                button->onClick.Add(*this, [this, index] { Open(index); });
            }
            frame->SetActive(true);
            photos_.push_back(path);
            thumbnails_.push_back(std::move(thumb));
            ++shown;
        }
        co_await NextFrame{};
    }
}

void MapPhotoGallery::OnDestroy() {
    // The pictures belong to other objects, so they drop their pointers before thumbnails_ frees
    // the sprites.
    for (const Ref<SceneObject>& frame : frames)
        if (frame)
            if (UIImage* picture = PictureOf(*frame)) picture->sprite = nullptr;
}

void MapPhotoGallery::Open(std::size_t index) {
    if (index >= photos_.size()) return;
    if (!viewer) {
        Log::Error("MapPhotoGallery: no photo viewer to show the photo in", this);
        return;
    }
    viewer->Show(photos_[index]);
}
