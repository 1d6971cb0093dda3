// DrawableItem: a clothing item the player can colour. It carries a plain image ("Img") and a
// colourable one ("ImgEditable"); its look (which image, what colour) is stored in its own JSON
// file per game scene, slot and item name, and put on again whenever the item is created: in the
// strip (its interface image), on the character and on the map (whose characters name the game
// scene they are dressed in). A colour change glides, but what is stored is the colour chosen.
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
        v("colourChosen_", colourChosen_);
    }

    void OnCreate() override;
    void OnStart() override;

    // Puts the stored look on again (the plain image when nothing is stored).
    void Init();
    // Shows the colourable image.
    void StartEdit();
    // Chooses the colour: shows the colourable image and tints it towards the colour.
    void SetColor(dressup::Color colour);
    // Stores the image shown and the colour chosen (the colourable image's own colour when none
    // was chosen since the stored look was put on) in the item's file.
    void Save();

    // Stores the look given and shows it (a colouring taken back).
    void Store(const DrawableItemParams& look);

    const std::string& path() const { return path_; }

private:
    void TryLoad();
    void EnableSprite(const std::string& name);
    void BuildPath();

    // The strip's image of the item shows the look too: the shown image's sprite, tinted.
    void ShowLookInStrip();

    dressup::Ref<DecorItem> decorItem;
    dressup::Ref<dressup::SpriteRenderer> ImgEditable;
    std::string path_;
    // drawableItemParams.color is a colour chosen (by a pencil or the file), not a new record's.
    bool colourChosen_ = false;
    // The colourable image's and the strip image's colours in the scene data (the plain look).
    dressup::Color editablePlainColour_ = dressup::Color::White();
    dressup::Color stripPlainColour_ = dressup::Color::White();
    const dressup::Sprite* stripPlainSprite_ = nullptr;
};
