/*
 * Keeps the list of decorations a character wears in step with the drag game and stores it as item
 * names. Drops and slot changes arrive as class-level events that add to or take from
 * list_decorItem; taking off goes the other way, by asking the drag game to send the item home. A
 * saved outfit comes back in two ways: Load makes copies from templates for names the scene lacks,
 * while Restore puts on the scene's own drag items through WearAtOnce, as Dress does for a given
 * list of names. Saving and reading need _path, which stays empty for an unfit name.
 */
#include "character/Character.h"

#include <algorithm>

#include "character/JsonData.h"
#include "character/Looks.h"
#include "character/SavedParams.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/render/Renderers.h"
#include "platform/scene/SceneData.h"
#include "platform/ui/UI.h"

using namespace dressup;
using Quorvin::DragGame;
using Quorvin::DragGame_Child;
using Quorvin::DragGame_Parent;

namespace {

// The decoration a drag item carries on its own object (none for a null item).
DecorItem* DecorOf(DragGame_Child* item) { return item ? item->GetComponent<DecorItem>() : nullptr; }

// Item templates only: a template without a DecorItem cannot be worn.
bool IsItemTemplate(const Template& t) {
    // The type is looked up in the template's data, so nothing is instantiated for the test. Only
    // components of the root object count, and a missing or non-array list means no item.
    const auto comps = t.root.find("components");
    if (comps == t.root.end() || !comps->is_array()) return false;
    for (const auto& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == "DecorItem") return true;
    return false;
}

// Has the drag game treat the item as a wrong drop, which moves it back. Without a drag game or a
// drag child nothing happens, so callers take the item off the worn list themselves.
void SendHome(DecorItem& item) {
    DragGame* game = DragGame::instance.Get();
    DragGame_Child* child = item.dgc.Get();
    if (game && child) game->SimulateDropWrongAndMoveBack(child);
}

}  // namespace

void Character::OnCreate() {
    BuildPath();
    // Templates given beforehand are kept. The name becomes part of the resource folder, so an
    // unfit name, which left _path empty, is not looked up.
    if (list_SrcClothes.empty() && !_path.empty()) {
        for (const Template* t : Resources::LoadAll<Template>("Clothes/" + name()))
            if (t && IsItemTemplate(*t)) list_SrcClothes.push_back(t);
    }
}

void Character::BuildPath() {
    _path.clear();
    if (!JsonData::IsSafeName(name(), "character name")) return;
    _path = Files::Combine(Files::Combine(DataFolder::Path(), "Characters"), name());
}

void Character::OnEnable() {
    DragGame::OnDropCorrect.Add(this, &Character::DragGame_OnDropCorrect);
    DragGame_Parent::OnHoldedChildChanged.Add(this, &Character::DragGame_Parent_OnHoldedChildChanged);
}

void Character::OnDisable() {
    DragGame::OnDropCorrect.Remove(this, &Character::DragGame_OnDropCorrect);
    DragGame_Parent::OnHoldedChildChanged.Remove(this, &Character::DragGame_Parent_OnHoldedChildChanged);
}

void Character::DragGame_OnDropCorrect(DragGame_Child* item, DragGame_Parent*) { RecieveItem(DecorOf(item)); }

void Character::DragGame_Parent_OnHoldedChildChanged(DragGame_Parent*, DragGame_Child* oldItem, DragGame_Child* newItem) {
    // Either item may be null: a slot that was emptied only removes, and a slot that was empty
    // before only adds.
    RecieveItem(DecorOf(newItem));
    if (oldItem) RemoveItem(DecorOf(oldItem));
}

// Both events can report the same item, so one already worn keeps its place. A new one goes to the
// end, which makes it the item GetLastItem returns.
void Character::RecieveItem(DecorItem* item) {
    if (!item) return;
    for (const Ref<DecorItem>& worn : list_decorItem)
        if (worn.Get() == item) return;
    list_decorItem.emplace_back(item);
}

void Character::RemoveItem(DecorItem* item) {
    if (!item) return;
    const auto it = std::find_if(list_decorItem.begin(), list_decorItem.end(), [item](const Ref<DecorItem>& w) { return w.Get() == item; });
    if (it != list_decorItem.end()) list_decorItem.erase(it);
}

void Character::RemoveItem(DecType type) {
    for (auto it = list_decorItem.begin(); it != list_decorItem.end(); ++it) {
        DecorItem* item = it->Get();
        if (!item || item->curDecType != type) continue;
        SendHome(*item);
        // Looked up again: sending home may have changed the list.
        RemoveItem(item);
        // The loop must stop here: the calls above may have erased from the list and so
        // invalidated the iterator.
        return;
    }
}

void Character::RemoveAllItems() {
    // A copy is walked because sending an item home can raise the slot's event, which erases from
    // list_decorItem during the loop.
    const std::vector<Ref<DecorItem>> worn = list_decorItem;
    for (const Ref<DecorItem>& item : worn)
        if (DecorItem* i = item.Get()) SendHome(*i);
    // Also drops entries that SendHome left in place, such as those without a drag child.
    list_decorItem.clear();
    // Saved at once: the map would otherwise show the outfit the child has just thrown away.
    Save();
}

// References at the end whose item is gone are dropped first, so the result is the surviving item
// worn last. With none left it logs an error and returns null, which callers must expect.
DecorItem* Character::GetLastItem() {
    while (!list_decorItem.empty() && !list_decorItem.back()) list_decorItem.pop_back();
    if (list_decorItem.empty()) {
        Log::Error("НЕТ НИКАКИХ ШМОТОК", this);
        return nullptr;
    }
    return list_decorItem.back().Get();
}

void Character::Save() {
    if (_path.empty()) {
        Log::Error("Character: the outfit of \"" + name() + "\" is not saved: its name cannot name a file", this);
        return;
    }
    // Only object names are stored, in list order, so the order of wearing is kept. Items that no
    // longer exist are left out, and an empty list is saved as an empty outfit.
    CharacterSavedParams record;
    for (const Ref<DecorItem>& item : list_decorItem)
        if (const DecorItem* i = item.Get()) record.list_Clothes.push_back({i->sceneObject().name});
    JsonData::Save(_path, record);
    OnSaved.Invoke(*this);
}

void Character::Load() {
    if (_path.empty()) {
        Log::Error("Character: no saved outfit is read for \"" + name() + "\": its name cannot name a file", this);
        return;
    }
    Looks::Settle(*this);
    const auto record = JsonData::LoadFile<CharacterSavedParams>(_path);
    // Names the scene already has are skipped, and the list grows with each copy made. With A in
    // the scene and A, B, B saved, A is skipped, B is copied once and the second B is skipped.
    std::vector<std::string> inScene;
    for (const DragGame_Child* c : FindObjectsOfType<DragGame_Child>()) inScene.push_back(c->sceneObject().name);
    std::vector<std::string> unknown;
    for (const ClothItemSavedParams& entry : record.list_Clothes) {
        if (std::find(inScene.begin(), inScene.end(), entry.clothName) != inScene.end()) continue;
        const auto src = std::find_if(list_SrcClothes.begin(), list_SrcClothes.end(),
                                      [&](const Template* t) { return t->name == entry.clothName; });
        if (src == list_SrcClothes.end()) {
            // Collected instead of logged one by one, so a file with several unknown names gives a
            // single message.
            unknown.push_back(entry.clothName);
            continue;
        }
        SceneObject* copy = Instantiate(*src);
        if (!copy) continue;
        // A name listed twice is worn once.
        inScene.push_back(entry.clothName);
        FakeWear(copy->GetComponent<DecorItem>());
    }
    ReportUnknown(unknown);
}

void Character::ReportUnknown(const std::vector<std::string>& unknown) {
    if (!unknown.empty())
        Log::Error("Character: " + std::to_string(unknown.size()) + " name(s) in the saved outfit " + _path +
                       " are no item of \"" + name() + "\" and are not worn: " + JsonData::QuoteNames(unknown),
                   this);
}

// Wears the saved items in saved order. An empty wearable function allows every item; otherwise it
// is asked only about items found in the scene and not yet worn, and a refused item is not
// reported as unknown.
void Character::Restore(const std::function<bool(DecorItem&)>& wearable) {
    if (_path.empty()) {
        Log::Error("Character: no saved outfit is put back on \"" + name() + "\": its name cannot name a file", this);
        return;
    }
    Looks::Settle(*this);
    const auto record = JsonData::LoadFile<CharacterSavedParams>(_path);
    const std::vector<DragGame_Child*> inScene = FindObjectsOfType<DragGame_Child>();
    std::vector<std::string> unknown;
    for (const ClothItemSavedParams& entry : record.list_Clothes) {
        DecorItem* item = ItemInScene(inScene, entry.clothName);
        if (!item) {
            unknown.push_back(entry.clothName);
            continue;
        }
        // A name listed twice is worn once; an item not allowed stays off.
        if (Wears(item)) continue;
        if (wearable && !wearable(*item)) continue;
        WearAtOnce(*item);
    }
    ReportUnknown(unknown);
}

// Makes the worn list match the names, in their order, and saves it. With A and B worn and the
// names C, A, B goes home and C is put on, leaving A, C; the rebuilt list is C, A. Names without
// an item in the scene are skipped silently, unlike in Restore.
void Character::Dress(const std::vector<std::string>& names) {
    const auto named = [&names](const DecorItem* item) {
        return std::find(names.begin(), names.end(), item->sceneObject().name) != names.end();
    };
    const std::vector<Ref<DecorItem>> worn = list_decorItem;
    for (const Ref<DecorItem>& w : worn) {
        DecorItem* item = w.Get();
        if (!item || named(item)) continue;
        SendHome(*item);
        RemoveItem(item);
    }
    const std::vector<DragGame_Child*> inScene = FindObjectsOfType<DragGame_Child>();
    std::vector<Ref<DecorItem>> ordered;
    for (const std::string& name : names) {
        DecorItem* item = ItemInScene(inScene, name);
        if (!item) continue;
        if (!Wears(item)) WearAtOnce(*item);
        const bool twice = std::any_of(ordered.begin(), ordered.end(), [item](const Ref<DecorItem>& o) { return o.Get() == item; });
        // WearAtOnce does nothing when no slot fits, so the item is kept only if the slot's event
        // has really put it on the worn list.
        if (Wears(item) && !twice) ordered.emplace_back(item);
    }
    // The order received matters: the last item is the one the pencil colours.
    list_decorItem = std::move(ordered);
    Save();
}

// Gives null both for a name no drag item has and for a drag item without a DecorItem, so callers
// treat the two alike. Of several items with one name, the first found is taken.
DecorItem* Character::ItemInScene(const std::vector<DragGame_Child*>& inScene, const std::string& name) {
    const auto found = std::find_if(inScene.begin(), inScene.end(), [&](const DragGame_Child* c) { return c->sceneObject().name == name; });
    return found == inScene.end() ? nullptr : DecorOf(*found);
}

bool Character::Wears(const DecorItem* item) const {
    return std::any_of(list_decorItem.begin(), list_decorItem.end(), [item](const Ref<DecorItem>& w) { return w.Get() == item; });
}

// A slot is a DecorItem below the character, inactive ones included, with the same type and a drag
// target. The item itself is passed over, as it may already hang below the character.
DecorItem* Character::SlotFor(const DecorItem& item) {
    for (DecorItem* slot : sceneObject().GetComponentsInChildren<DecorItem>(true))
        if (slot != &item && slot->curDecType == item.curDecType && slot->dgp) return slot;
    return nullptr;
}

// What a drop and its arrived snap leave, in one step: the item below the character at its slot,
// held by the slot and worn (the slot's announcement tells this character, and the level
// director, as for a drop), its scene sprites shown instead of its strip image.
void Character::WearAtOnce(DecorItem& item) {
    DragGame_Child* child = item.dgc.Get();
    DecorItem* slot = SlotFor(item);
    DragGame_Parent* target = slot ? slot->dgp.Get() : nullptr;
    // Checked before any change, so an item without a drag child or a fitting slot stays exactly
    // as it was.
    if (!child || !target) return;
    // The state is set first, so handlers of the slot's announcement in DropCorrect meet an item
    // already marked as dropped.
    child->SetState(Quorvin::DragGame_Child_State::dropCorrect, target);
    target->DropCorrect(child);
    Transform& t = child->transform();
    // The item becomes a sibling of the slot's drag target, not its child. Its position is written
    // after the change of parent: the target's x and y, with z set to 0.
    t.SetParent(target->transform().parent(), true);
    const Vector3 at = target->transform().position();
    t.SetPosition({at.x, at.y, 0});
    if (child->isNeedChangeSize) {
        const float size = child->Size_CurrentTarget();
        t.SetLocalScale({size, size, size});
    }
    child->SetDropCorrect__OrderInLayer(target);
    child->SetDropCorrect_SortingLayerName();
    for (UIImage* img : child->GetComponentsInChildren<UIImage>(true)) img->SetEnabled(false);
    for (SpriteRenderer* sr : child->GetComponentsInChildren<SpriteRenderer>(true)) sr->SetEnabled(true);
}

// Hangs the item directly below the slot, with the slot's local scale and rotation. Unlike
// WearAtOnce it sets no drop state and does not make the slot hold the item. Without a fitting
// slot the item stays where it is.
void Character::FakeWear(DecorItem* item) {
    if (!item) return;
    DecorItem* slot = SlotFor(*item);
    if (!slot) return;
    Transform& t = item->transform();
    t.SetParent(&slot->transform(), true);
    t.SetLocalScale(slot->transform().localScale());
    t.SetLocalRotation(slot->transform().localRotation());
    t.SetLocalPosition({0, 0, 0});
    if (DragGame_Child* child = item->dgc.Get()) child->SetDropCorrect__OrderInLayer(slot->dgp.Get());
}
