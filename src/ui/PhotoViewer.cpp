/*
 * Turns a photo file into a sprite and shows it until it is closed. PhotoViewer owns the sprite
 * and the image only borrows it, so Show, Close and OnDestroy each repoint or clear the image
 * before the sprite can be freed.
 */
#include "ui/PhotoViewer.h"

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"

using namespace dressup;

std::unique_ptr<Sprite> LoadPhotoSprite(const std::string& path, int shrink) {
    const auto bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        Log::Error("Photo " + path + ": cannot be read; it is not shown");
        return nullptr;
    }
    Image image = DecodePng(*bytes, shrink);
    if (!image.ok()) {
        Log::Error("Photo " + path + ": " + image.error + "; it is not shown");
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    sprite->name = Files::FileNameOf(path);
    sprite->rect = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    // The pixels are moved into the texture, so image.rgba must not be used after this.
    sprite->texture = std::make_shared<Texture>(sprite->name, image.width, image.height, std::move(image.rgba));
    return sprite;
}

void PhotoViewer::OnCreate() {
    if (UIButton* own = GetComponent<UIButton>()) own->onClick.Add(*this, [this] { Close(); });
    if (closeButton) closeButton->onClick.Add(*this, [this] { Close(); });
}

void PhotoViewer::OnDestroy() {
    // sprite_ is freed along with this component, and an image that lives longer must not keep
    // pointing at it.
    if (image) image->sprite = nullptr;
}

bool PhotoViewer::Show(const std::string& path) {
    // Loading comes before any change, so an unreadable file leaves the photo on show and shown_
    // as they were.
    std::unique_ptr<Sprite> sprite = LoadPhotoSprite(path, 1);
    if (!sprite) return false;
    if (image) image->sprite = sprite.get();
    sprite_ = std::move(sprite);  // the one shown before goes only now, after the image let go of it
    shown_ = path;
    sceneObject().SetActive(true);
    return true;
}

void PhotoViewer::Close() {
    sceneObject().SetActive(false);
    if (image) image->sprite = nullptr;
    sprite_.reset();
    shown_.clear();
}
