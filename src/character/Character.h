// Character: the dressable character. Keeps the items it wears in the order received, saves them
// as its outfit file and puts a saved outfit on again: in a game scene the scene's own items go
// back onto their slots (Restore), on the level map copies of the templates (Load).
// The object's name names the outfit file and the resource folder of its clothes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "character/DecType.h"
#include "character/DecorItem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

namespace dressup {
struct Template;
}
namespace Quorvin {
class DragGame_Child;
class DragGame_Parent;
}  // namespace Quorvin

class Character : public dressup::Component {
public:
    // Each outfit file written, after the write (the game scene's undo compares outfits here).
    static inline dressup::Event<Character&> OnSaved;

    // Worn items in the order received; no item twice.
    std::vector<dressup::Ref<DecorItem>> list_decorItem;
    // The game scene whose colourings the worn items show (set on the map's characters, whose
    // copies are made in the scene "Map"); empty: the scene the items are in.
    std::string gameScene;

    template <class V> void Fields(V& v) {
        v("list_decorItem", list_decorItem);
        v("gameScene", gameScene);
    }
    // Dumps only: loaded and built on creation.
    template <class V> void State(V& v) {
        v("list_SrcClothes", list_SrcClothes);
        v("_path", _path);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Takes off the first worn item of the slot (the drag engine sends it home).
    void RemoveItem(DecType type);
    // Forgets a worn item without moving it (for an item its caller has sent home).
    void RemoveItem(DecorItem* item);
    // Sends every worn item home, empties the list and saves the empty outfit.
    void RemoveAllItems();
    // The item received last; none (and an error line) when nothing is worn.
    DecorItem* GetLastItem();
    // Writes the outfit file.
    void Save();
    // Puts the saved outfit on: copies of the templates of items not already in the scene.
    void Load();
    // In a game scene: puts each saved item of the scene that `wearable` allows (all when it is
    // empty) onto its slot at once, as a drop would leave it: held by the slot, worn, in the
    // drop's render order, showing its scene sprites. No snap motion and no drop notification,
    // so no sound; the outfit file is not written.
    void Restore(const std::function<bool(DecorItem&)>& wearable = {});

    // Wears exactly the named items of the scene, in that order, and saves: the others worn go
    // home, the named ones not worn go onto their slots at once (as Restore puts them). Names the
    // scene lacks are left out.
    void Dress(const std::vector<std::string>& names);

    const std::string& path() const { return _path; }

private:
    void RecieveItem(DecorItem* item);
    void FakeWear(DecorItem* item);
    void WearAtOnce(DecorItem& item);
    // One error line for the saved names that are no item here.
    void ReportUnknown(const std::vector<std::string>& unknown);
    // The first slot target below the character for the item's kind; none when it has none.
    DecorItem* SlotFor(const DecorItem& item);
    // The scene's draggable item so named; none when it has none.
    static DecorItem* ItemInScene(const std::vector<Quorvin::DragGame_Child*>& inScene, const std::string& name);
    bool Wears(const DecorItem* item) const;
    void BuildPath();
    void DragGame_OnDropCorrect(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);
    void DragGame_Parent_OnHoldedChildChanged(Quorvin::DragGame_Parent* target, Quorvin::DragGame_Child* oldItem,
                                              Quorvin::DragGame_Child* newItem);

    std::vector<const dressup::Template*> list_SrcClothes;
    std::string _path;
};

// A marker for clothes sources; nothing reads it.
class CharacterClothesSrc : public dressup::Component {
public:
    static void Preload() {}
};
