#include "character/Character.h"

#include <algorithm>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"

using namespace dressup;
using Quorvin::DragGame;
using Quorvin::DragGame_Child;
using Quorvin::DragGame_Parent;

namespace {

// The decoration a drag item carries on its own object (none for a null item).
DecorItem* DecorOf(DragGame_Child* item) { return item ? item->GetComponent<DecorItem>() : nullptr; }

// Item templates only: a template without a DecorItem cannot be worn.
bool IsItemTemplate(const Template& t) {
    const auto comps = t.root.find("components");
    if (comps == t.root.end() || !comps->is_array()) return false;
    for (const auto& c : *comps)
        if (c.is_object() && c.value("type", std::string()) == "DecorItem") return true;
    return false;
}

void SendHome(DecorItem& item) {
    DragGame* game = DragGame::instance.Get();
    DragGame_Child* child = item.dgc.Get();
    if (game && child) game->SimulateDropWrongAndMoveBack(child);
}

}  // namespace

void Character::OnCreate() {
    BuildPath();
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
    RecieveItem(DecorOf(newItem));
    if (oldItem) RemoveItem(DecorOf(oldItem));
}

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
        return;
    }
}

void Character::RemoveAllItems() {
    const std::vector<Ref<DecorItem>> worn = list_decorItem;
    for (const Ref<DecorItem>& item : worn)
        if (DecorItem* i = item.Get()) SendHome(*i);
    list_decorItem.clear();
}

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
    CharacterSavedParams record;
    for (const Ref<DecorItem>& item : list_decorItem)
        if (const DecorItem* i = item.Get()) record.list_Clothes.push_back({i->sceneObject().name});
    JsonData::Save(_path, record);
}

void Character::Load() {
    if (_path.empty()) {
        Log::Error("Character: no saved outfit is read for \"" + name() + "\": its name cannot name a file", this);
        return;
    }
    const auto record = JsonData::LoadFile<CharacterSavedParams>(_path);
    std::vector<std::string> inScene;
    for (const DragGame_Child* c : FindObjectsOfType<DragGame_Child>()) inScene.push_back(c->sceneObject().name);
    std::vector<std::string> unknown;
    for (const ClothItemSavedParams& entry : record.list_Clothes) {
        if (std::find(inScene.begin(), inScene.end(), entry.clothName) != inScene.end()) continue;
        const auto src = std::find_if(list_SrcClothes.begin(), list_SrcClothes.end(),
                                      [&](const Template* t) { return t->name == entry.clothName; });
        if (src == list_SrcClothes.end()) {
            unknown.push_back(entry.clothName);
            continue;
        }
        SceneObject* copy = Instantiate(*src);
        if (!copy) continue;
        // A name listed twice is worn once.
        inScene.push_back(entry.clothName);
        FakeWear(copy->GetComponent<DecorItem>());
    }
    if (!unknown.empty())
        Log::Error("Character: " + std::to_string(unknown.size()) + " name(s) in the saved outfit " + _path +
                       " are no item of \"" + name() + "\" and are not worn: " + JsonData::QuoteNames(unknown),
                   this);
}

void Character::FakeWear(DecorItem* item) {
    if (!item) return;
    for (DecorItem* slot : sceneObject().GetComponentsInChildren<DecorItem>(true)) {
        if (slot == item || slot->curDecType != item->curDecType || !slot->dgp) continue;
        Transform& t = item->transform();
        t.SetParent(&slot->transform(), true);
        t.SetLocalScale(slot->transform().localScale());
        t.SetLocalRotation(slot->transform().localRotation());
        t.SetLocalPosition({0, 0, 0});
        if (DragGame_Child* child = item->dgc.Get()) child->SetDropCorrect__OrderInLayer(slot->dgp.Get());
        return;
    }
}
