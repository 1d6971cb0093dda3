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
    const std::vector<std::string> latest = PhotoAlbum::Latest(character, static_cast<int>(frames.size()));
    std::size_t shown = 0;
    for (const std::string& path : latest) {
        std::unique_ptr<Sprite> thumb = LoadPhotoSprite(path, std::clamp(thumbnailShrink, 1, kMaxShrink));
        if (!thumb) continue;  // a broken file is skipped, the next photo takes its frame
        SceneObject* frame = frames[shown].Get();
        if (!frame) continue;
        if (UIImage* picture = PictureOf(*frame)) picture->sprite = thumb.get();
        if (UIButton* button = frame->GetComponent<UIButton>()) {
            const std::size_t index = photos_.size();
            button->onClick.Add(*this, [this, index] { Open(index); });
        }
        frame->SetActive(true);
        photos_.push_back(path);
        thumbnails_.push_back(std::move(thumb));
        ++shown;
    }
    for (std::size_t i = shown; i < frames.size(); ++i)
        if (frames[i]) frames[i]->SetActive(false);
}

void MapPhotoGallery::OnDestroy() {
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
