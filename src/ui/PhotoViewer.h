// PhotoViewer: one photo shown large over the map, on an object hidden until Show. A tap anywhere
// on it (or on its close button) closes it. It owns the picture it shows.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UI.h"

class PhotoViewer : public dressup::Component {
public:
    // Where the photo is drawn.
    dressup::Ref<dressup::UIImage> image;
    // Optional: a close button besides the tap on the photo itself.
    dressup::Ref<dressup::UIButton> closeButton;

    template <class V> void Fields(V& v) {
        v("image", image);
        v("closeButton", closeButton);
    }
    template <class V> void State(V& v) { v("shown", shown_); }

    void OnCreate() override;
    void OnDestroy() override;

    // Shows the photo file; false (with a log line) when it cannot be read, and nothing opens.
    bool Show(const std::string& path);
    void Close();

private:
    std::unique_ptr<dressup::Sprite> sprite_;
    std::string shown_;
};

// A photo file as a sprite, each side `shrink` times smaller; null with a log line when the
// file cannot be read as a picture.
std::unique_ptr<dressup::Sprite> LoadPhotoSprite(const std::string& path, int shrink);
