// Looks: the wardrobe of a character, three looks. The outfit file ("Characters/<name>.json")
// always holds the chosen look, so the map, a game scene and an older save read it as before (a
// save from before the wardrobe is look 1). The other looks wait in files beside it
// ("Characters/<name>_Look2.json", ...; written when the child switches away from a look).
// Preferences: "look_<name>" the chosen look, "lookInFile_<name>" the look the outfit file holds
// (absent: 1). A switch writes the look left to its file, commits the new choice, then copies
// the new look into the outfit file and notes it; a run killed between the two finds the notes
// differ and copies again (Settle), so no look is lost or shown under another.
#pragma once

#include <optional>
#include <string>

#include "character/SavedParams.h"

class Character;

namespace Looks {

constexpr int kCount = 3;

// 1..kCount; anything else stored reads as 1.
int Chosen(const std::string& characterName);
// The file a look waits in while another is chosen.
std::string LookPath(const std::string& outfitPath, int look);
// Finishes a switch a killed run left half done; run before the outfit file is read.
void Settle(const Character& character);
void Settle(const std::string& outfitPath, const std::string& characterName);
// The files' side of a switch: keeps `worn` as the chosen look's, commits `look` as chosen and
// returns look's outfit. The caller puts it on, writes it to the outfit file, then NoteInFile.
// Nothing (and an error line) when the choice cannot be committed: the look stays as it was.
std::optional<CharacterSavedParams> BeginSwitch(const std::string& outfitPath, const std::string& characterName,
                                 const CharacterSavedParams& worn, int look);
void NoteInFile(const std::string& characterName, int look);
// Keeps what the character wears as its current look and dresses it in `look`; false when the
// look is already chosen, out of range, or the character's name names no file.
bool Switch(Character& character, int look);

}  // namespace Looks
