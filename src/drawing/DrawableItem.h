// DrawableItem: a clothing item the player can colour. It carries a plain image ("Img") and a
// colourable one ("ImgEditable"); its look (which image, what colour) is stored in its own JSON
// file per scene, slot and item name, and put on again whenever the item is created.
#pragma once

#include <cstdint>
#include <string>

#include "character/DecorItem.h"
#include "character/SavedParams.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderers.h"

class DrawableItem : public dressup::Component {
public:
    // Names of the two images' objects.
    enum class SpriteType : std::int32_t { Img = 0, ImgEditable = 1 };

    // The current look: the image shown and the colour.
    DrawableItemParams drawableItemParams;

    template <class V> void Fields(V& v) { v("drawableItemParams", drawableItemParams); }
    // Dumps only: taken and built on creation.
    template <class V> void State(V& v) {
        v("decorItem", decorItem);
        v("ImgEditable", ImgEditable);
        v("path", path_);
    }

    void OnCreate() override;
    void OnStart() override;

    // Puts the stored look on again (the plain image when nothing is stored).
    void Init();
    // Shows the colourable image.
    void StartEdit();
    // Shows the colourable image and tints it towards the colour.
    void SetColor(dressup::Color colour);
    // Stores the colourable image's colour of this moment, and the image shown, in the item's file.
    void Save();

    const std::string& path() const { return path_; }

private:
    void TryLoad();
    void EnableSprite(const std::string& name);
    void BuildPath();

    dressup::Ref<DecorItem> decorItem;
    dressup::Ref<dressup::SpriteRenderer> ImgEditable;
    std::string path_;
};
