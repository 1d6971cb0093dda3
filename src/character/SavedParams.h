// The records the game keeps in JSON files under the data folder: a character's outfit and the
// colouring of one drawable item. Their fields are the files' members, in this order.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

struct ClothItemSavedParams {
    // Scene-object name of one worn item.
    std::string clothName;
    template <class V> void Fields(V& v) { v("clothName", clothName); }
};

struct CharacterSavedParams {
    // Worn items in the order the character received them.
    std::vector<ClothItemSavedParams> list_Clothes;
    template <class V> void Fields(V& v) { v("list_Clothes", list_Clothes); }
};

// Entries of a damaged file that did not read are left out of the outfit, not kept as empty names.
inline void DropUnread(CharacterSavedParams& p) {
    std::erase_if(p.list_Clothes, [](const ClothItemSavedParams& c) { return c.clothName.empty(); });
}

struct DrawableItemParams {
    // "Img" or "ImgEditable"; empty in a new record.
    std::string activeObjName;
    // Tint of the colourable image; all zeros in a new record.
    dressup::Color color = dressup::Color::Clear();
    template <class V> void Fields(V& v) {
        v("activeObjName", activeObjName);
        v("color", color);
    }
};
