/*
 * Narrows the owned candidates to one slot at a time and lets a random index pick from what is
 * left, settling the body slots first and then the others in the order of kOtherSlots.
 */
#include "character/SurpriseOutfit.h"

#include "platform/core/Engine.h"

namespace {

constexpr DecType kOtherSlots[] = {DecType::Hair, DecType::Face, DecType::Foot, DecType::Head, DecType::Neck};

// The pointers lead into `owned`, so they hold as long as that vector is left unchanged.
std::vector<const OutfitCandidate*> OfSlot(const std::vector<OutfitCandidate>& owned, DecType slot) {
    std::vector<const OutfitCandidate*> of;
    for (const OutfitCandidate& c : owned)
        if (c.slot == slot) of.push_back(&c);
    return of;
}

// A slot with no candidates adds nothing and draws no random number. Range leaves its upper bound
// out: 3 candidates give index 0, 1 or 2.
void PickOne(const std::vector<OutfitCandidate>& owned, DecType slot, std::vector<std::string>& out) {
    const auto of = OfSlot(owned, slot);
    if (!of.empty()) out.push_back(of[dressup::Random::Range(0, static_cast<int>(of.size()))]->name);
}

}  // namespace

std::vector<std::string> ChooseSurpriseOutfit(const std::vector<OutfitCandidate>& owned) {
    std::vector<std::string> out;
    const bool dresses = !OfSlot(owned, DecType::BodyDress).empty();
    const bool separates = !OfSlot(owned, DecType::Body).empty() || !OfSlot(owned, DecType::Pants).empty();
    // A coin toss when both kinds are owned, so a dress is as likely as separates.
    const bool dress = dresses && (!separates || dressup::Random::Range(0, 2) == 0);
    if (dress) {
        PickOne(owned, DecType::BodyDress, out);
    } else {
        PickOne(owned, DecType::Body, out);
        PickOne(owned, DecType::Pants, out);
    }
    for (DecType slot : kOtherSlots) PickOne(owned, slot, out);
    return out;
}
