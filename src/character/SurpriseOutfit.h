// SurpriseOutfit: the choice behind the dice button. One item per slot, drawn with the engine's
// seedable Random from the items the child owns (bought or free): either a dress, or a top and
// trousers, never both, because a dress takes the top and the trousers off.
#pragma once

#include <string>
#include <vector>

#include "character/DecType.h"

struct OutfitCandidate {
    std::string name;
    DecType slot = DecType::NONE;
};

// The names chosen, in slot order (the dress or the top and trousers first); empty when nothing
// is owned. Only names from `owned` are chosen; NONE-slot candidates never are.
std::vector<std::string> ChooseSurpriseOutfit(const std::vector<OutfitCandidate>& owned);
