/*
 * Turns change events into closures that restore the previous state, kept as a stack with the
 * newest at the back. While enabled, it listens for character saves and background changes; other
 * callers may push steps directly. Begin must set the baseline outfit first, because each save is
 * compared with it.
 */
#include "game/UndoHistory.h"

#include "camera/BackgroundController.h"
#include "character/Character.h"
#include "game/GameController.h"
#include "ui/ButtonBackground.h"

using namespace dressup;

namespace {

std::vector<std::string> WornNames(const Character& character) {
    std::vector<std::string> names;
    // References that no longer resolve are skipped; list order is kept and counts in later
    // comparisons.
    for (const Ref<DecorItem>& item : character.list_decorItem)
        if (const DecorItem* i = item.Get()) names.push_back(i->sceneObject().name);
    return names;
}

}  // namespace

void UndoHistory::OnCreate() { instance = this; }

void UndoHistory::OnEnable() {
    Character::OnSaved.Add(this, &UndoHistory::Character_OnSaved);
    BackgroundController::OnBackgroundChanged.Add(this, &UndoHistory::BackgroundController_OnBackgroundChanged);
}

void UndoHistory::OnDisable() {
    Character::OnSaved.Remove(this, &UndoHistory::Character_OnSaved);
    BackgroundController::OnBackgroundChanged.Remove(this, &UndoHistory::BackgroundController_OnBackgroundChanged);
}

void UndoHistory::Begin(const Character& character) {
    steps_.clear();
    outfit_ = WornNames(character);
}

void UndoHistory::Push(const std::string& kind, std::function<void()> takeBack) {
    if (undoing_ || !takeBack) return;
    steps_.push_back({kind, std::move(takeBack)});
    // At 31 steps the oldest goes, leaving 30.
    if (steps_.size() > kDepth) steps_.erase(steps_.begin());
}

bool UndoHistory::Undo() {
    if (steps_.empty()) return false;
    // Runs before the newest step is chosen and before undoing_ is set, so a change recorded here
    // is the one taken back.
    if (GameController* game = GameController::instance.Get()) game->FinishFlyIn();
    // Moved out and popped first, so the closure runs on its own copy, independent of the vector.
    Step step = std::move(steps_.back());
    steps_.pop_back();
    undoing_ = true;
    step.takeBack();
    undoing_ = false;
    return true;
}

// Every outfit change ends in a save, so a save that differs from the last one is a change; an
// unbought drop that went home saves the same outfit and leaves no step.
void UndoHistory::Character_OnSaved(Character& character) {
    std::vector<std::string> now = WornNames(character);
    if (now == outfit_) return;
    std::vector<std::string> before = std::move(outfit_);
    // Updated even during an undo, when Push ignores the step, so the next save is compared with
    // the restored outfit.
    outfit_ = std::move(now);
    Ref<Character> who(&character);
    Push("outfit", [who, before] {
        if (Character* c = who.Get()) c->Dress(before);
    });
}

void UndoHistory::BackgroundController_OnBackgroundChanged(BackgroundItem* before, BackgroundItem* now) {
    // With no previous background there is nothing to return to.
    if (!before || before == now) return;
    Ref<BackgroundItem> back(before);
    Push("background", [back] {
        if (BackgroundItem* b = back.Get()) ButtonBackground::OnBGSelect.Invoke(b);
    });
}
