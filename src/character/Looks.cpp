#include "character/Looks.h"

#include <vector>

#include "character/Character.h"
#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"

using namespace dressup;

namespace {

std::string ChosenKey(const std::string& name) { return "look_" + name; }
std::string InFileKey(const std::string& name) { return "lookInFile_" + name; }

int Read(const std::string& key) {
    const int look = Prefs::GetInt(key);
    return look >= 1 && look <= Looks::kCount ? look : 1;
}

CharacterSavedParams Worn(const Character& character) {
    CharacterSavedParams record;
    for (const Ref<DecorItem>& item : character.list_decorItem)
        if (const DecorItem* i = item.Get()) record.list_Clothes.push_back({i->sceneObject().name});
    return record;
}

}  // namespace

namespace Looks {

int Chosen(const std::string& characterName) { return Read(ChosenKey(characterName)); }

std::string LookPath(const std::string& outfitPath, int look) { return outfitPath + "_Look" + std::to_string(look); }

void Settle(const Character& character) { Settle(character.path(), character.name()); }

void Settle(const std::string& path, const std::string& name) {
    if (path.empty()) return;
    const int chosen = Chosen(name);
    if (Read(InFileKey(name)) == chosen) return;
    Log::Info("Looks: look " + std::to_string(chosen) + " of \"" + name + "\" was chosen but not yet put in its outfit file; it is now");
    JsonData::Save(path, JsonData::LoadFile<CharacterSavedParams>(LookPath(path, chosen)));
    NoteInFile(name, chosen);
}

std::optional<CharacterSavedParams> BeginSwitch(const std::string& path, const std::string& name,
                                                const CharacterSavedParams& worn, int look) {
    const int from = Chosen(name);
    // The look left keeps what is worn now (the outfit file holds it too until the caller's copy).
    JsonData::Save(LookPath(path, from), worn);
    Prefs::SetInt(ChosenKey(name), look);
    // Committed before the outfit file changes: a run killed after this finds the notes differ.
    // Not committed, the outfit file must keep the look left, or a crash would show it as another.
    if (!Prefs::Commit()) {
        Log::Error("Looks: the choice of look " + std::to_string(look) + " of \"" + name +
                   "\" could not be stored, so look " + std::to_string(from) + " stays on");
        Prefs::SetInt(ChosenKey(name), from);
        return std::nullopt;
    }
    return JsonData::LoadFile<CharacterSavedParams>(LookPath(path, look));
}

void NoteInFile(const std::string& name, int look) { Prefs::SetInt(InFileKey(name), look); }

bool Switch(Character& character, int look) {
    const std::string& path = character.path();
    const std::string& name = character.name();
    if (path.empty() || look == Chosen(name) || look < 1 || look > kCount) return false;
    const std::optional<CharacterSavedParams> next = BeginSwitch(path, name, Worn(character), look);
    if (!next) return false;
    std::vector<std::string> names;
    for (const ClothItemSavedParams& entry : next->list_Clothes) names.push_back(entry.clothName);
    // Writes the outfit file.
    character.Dress(names);
    NoteInFile(name, look);
    return true;
}

}  // namespace Looks
