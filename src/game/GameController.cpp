#include "game/GameController.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "character/Looks.h"
#include "character/SurpriseOutfit.h"
#include "draggame/DragGame.h"
#include "economy/Chargeable.h"
#include "economy/Superchance.h"
#include "game/PanelType.h"
#include "game/ProgressController.h"
#include "game/UndoHistory.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Input.h"
#include "services/ManagerAnalytics.h"
#include "services/ManagerGoogle.h"
#include "toolkit/Extensions.h"
#include "toolkit/SaturateToInt.h"
#include "toolkit/TransformExtender.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/ButtonNextLevel.h"
#include "ui/PanelAlignController.h"
#include "ui/PanelLevelCompleted.h"

using namespace dressup;
using Quorvin::DragGame;
using Quorvin::DragGame_Child;
using Quorvin::DragGame_Parent;

namespace {

// Handed to SetTimer at every level start, so all levels last equally long.
constexpr float kLevelSeconds = 60;
// The engine's configuration entries, one per slot, in this order.
constexpr DecType kSlotOrder[] = {DecType::Body,  DecType::Face,      DecType::Foot, DecType::Hair,
                                  DecType::Pants, DecType::BodyDress, DecType::Head, DecType::Neck};

void PlayFx(const char* name) { AudioController::Play(name).Group(StreamGroup::FX).Start(); }

void SendHome(DragGame_Child* item) {
    // Without a DragGame the item simply stays where it is.
    if (DragGame* game = DragGame::instance.Get()) game->SimulateDropWrongAndMoveBack(item);
}

// A priced item not bought yet: it may snap on, but is never worn.
bool Unbought(DragGame_Child* item) {
    // An item with no Chargeable has no price to pay, so it counts as wearable.
    const Chargeable* price = Extensions::Chargeable(item);
    return price && !price->IsPurchased();
}

}  // namespace

void GameController::OnCreate() {
    instance = this;
    // The list is also a serialized field, so it is emptied first; otherwise loaded entries would
    // stay beside the ones found here.
    list_allItems.clear();
    for (DecorItem* item : FindObjectsOfType<DecorItem>()) list_allItems.emplace_back(item);
    character = FindObjectOfType<Character>();
}

// These events belong to classes, not to one object, so every Add here needs its matching Remove
// in OnDisable.
void GameController::OnEnable() {
    DragGame_Parent::OnHoldedChildChanged.Add(this, &GameController::DragGame_Parent_OnHoldedChildChanged);
    ButtonDecTypeSelect::OnButtonDecTypeSelect.Add(this, &GameController::ButtonDecTypeSelect_OnButtonDecTypeSelect);
    DragGame::OnDropCorrect.Add(this, &GameController::DragGame_OnDropCorrect);
    DragGame::OnMoveToCorrectPlaceCompleted.Add(this, &GameController::DragGame_OnMoveToCorrectPlaceCompleted);
    DragGame::OnDragStartedOnePar.Add(this, &GameController::DragGame_OnDragStartedOnePar);
    ProgressController::OnTimeEnded.Add(this, &GameController::ProgressController_OnTimeEnded);
    ButtonNextLevel::OnNext.Add(this, &GameController::ButtonNextLevel_OnNext);
}

void GameController::OnDisable() {
    // Once the handlers below are removed, the arrival event no longer reaches this object, so
    // pending drops must be settled here.
    SaveUnfinishedSnaps();
    DragGame_Parent::OnHoldedChildChanged.Remove(this, &GameController::DragGame_Parent_OnHoldedChildChanged);
    ButtonDecTypeSelect::OnButtonDecTypeSelect.Remove(this, &GameController::ButtonDecTypeSelect_OnButtonDecTypeSelect);
    DragGame::OnDropCorrect.Remove(this, &GameController::DragGame_OnDropCorrect);
    DragGame::OnMoveToCorrectPlaceCompleted.Remove(this, &GameController::DragGame_OnMoveToCorrectPlaceCompleted);
    DragGame::OnDragStartedOnePar.Remove(this, &GameController::DragGame_OnDragStartedOnePar);
    ProgressController::OnTimeEnded.Remove(this, &GameController::ProgressController_OnTimeEnded);
    ButtonNextLevel::OnNext.Remove(this, &GameController::ButtonNextLevel_OnNext);
}

void GameController::OnStart() {
    StartGame();
    // The outfit of the last visit comes back as it was left, so the next drop adds to it. A
    // locked item in the file (its flag deleted since) stays in its strip.
    if (character) character->Restore([](DecorItem& item) { return !Unbought(item.dgc.Get()); });
    if (UndoHistory* undo = UndoHistory::instance.Get(); undo && character) undo->Begin(*character);
}

void GameController::OnQuit() { SaveUnfinishedSnaps(); }

// Used for the first level and for each following one. A missing ProgressController costs only the
// countdown, but a failed drag setup returns before the panels are shown.
void GameController::StartGame() {
    if (ProgressController* progress = ProgressController::instance.Get()) progress->SetTimer(kLevelSeconds);
    else Log::Error("GameController: no ProgressController in the scene, so the level has no countdown", this);
    currentGameState = GameState::GameGoing;
    if (!SetDragGame()) return;
    PanelAlignController* panels = PanelAlignController::instance.Get();
    if (!panels) {
        Log::Error("GameController: no PanelAlignController in the scene, so no panel is shown", this);
        return;
    }
    panels->ShowPanel(PanelTypeName(PanelType::MenuItems));
    panels->ShowPanel(PanelTypeName(PanelType::MainPanel));
}

// Groups the scene's items by slot and hands the groups to the engine. It runs again after every
// change of a held item, so it must stay repeatable: it builds fresh entries and changes nothing
// in list_allItems.
bool GameController::SetDragGame() {
    std::vector<DragParams> entries;
    for (DecType slot : kSlotOrder) {
        // The first seven entries configure the engine once, all eight once more.
        if (slot == DecType::Neck && !OverrideDragGame(entries, 1)) return false;
        DragParams entry;
        // Items and slot targets share one list and go into both lists of the entry;
        // OverrideDragGame tells them apart by their dgc, dgp and isThisParentDragObj.
        for (const Ref<DecorItem>& item : list_allItems)
            if (item && item->curDecType == slot) {
                entry.list_CHILDS.push_back(item);
                entry.list_PARENTS.push_back(item);
            }
        // The Neck entry is added after the first configuring call, so that call sees seven
        // entries and the final one eight.
        entries.push_back(std::move(entry));
    }
    return OverrideDragGame(entries, 1);
}

bool GameController::OverrideDragGame(const std::vector<DragParams>& _listDragParams, int count) {
    for (const DragParams& entry : _listDragParams) {
        // Only the first entry is checked, for every entry.
        if (_listDragParams.front().list_CHILDS.empty()) {
            Log::Error(std::string("Какой-то косяк со списком детишек \n") +
                           "Index was out of range: the first entry has no item. " +
                           "at GameController.OverrideDragGame, from GameController.SetDragGame",
                       this);
            return false;
        }
        // Targets come from the same entry only, which is what keeps, say, a Foot item off the
        // Hair slot. An entry without targets leaves its items with an empty target list.
        std::vector<Ref<DragGame_Parent>> targets;
        for (const Ref<DecorItem>& candidate : entry.list_PARENTS)
            if (candidate && candidate->isThisParentDragObj && candidate->dgp) targets.push_back(candidate->dgp);
        for (const Ref<DecorItem>& item : entry.list_CHILDS)
            if (item && item->dgc) item->dgc->SetTargetParents(targets);
    }
    // The engine takes one flat list, so the items of all entries are joined in slot order; those
    // without a dgc are left out.
    std::vector<Ref<DragGame_Child>> items;
    for (const DragParams& entry : _listDragParams)
        for (const Ref<DecorItem>& item : entry.list_CHILDS)
            if (item && item->dgc) items.push_back(item->dgc);
    DragGame* game = DragGame::instance.Get();
    if (!game) {
        Log::Error("GameController: no DragGame in the scene, so nothing can be dragged", this);
        return false;
    }
    game->OverrideLevelParams(count, items, Quorvin::DragGameType::hardSetChildrenParentFromChildList);
    return true;
}

// ---------------------------------------------------------------- drag engine handlers

void GameController::DragGame_OnDragStartedOnePar(DragGame_Child* item) {
    PlayFx("drag_Start");
    Log::Info("<color=black>Message</color>", this);
    if (!item) return;
    // The purchase attempt has run (the item's price listens first). Still unbought, the item
    // fits no slot, so its drop sends it home: nothing worn is taken off or replaced, no "wear"
    // plays and the outfit file stays as it was. Bought since its last drag: its slots are back.
    if (Unbought(item)) item->SetTargetParents({});
    else if (item->list_TargetParents.empty()) SetDragGame();
}

void GameController::DragGame_Parent_OnHoldedChildChanged(DragGame_Parent*, DragGame_Child* oldItem, DragGame_Child*) {
    // If a slot held item A and now takes B, A arrives here as oldItem and goes home; a null
    // oldItem leaves nothing to send back.
    if (oldItem) SendHome(oldItem);
    // The drop has just lowered the needed count: configuring again sets it back to 1, so the
    // engine's own finish never ends a level here.
    SetDragGame();
}

void GameController::DragGame_OnDropCorrect(DragGame_Child* item, DragGame_Parent*) {
    const auto isItem = [item](const Ref<DragGame_Child>& r) { return r.Get() == item; };
    if (item && std::none_of(snapping_.begin(), snapping_.end(), isItem)) snapping_.emplace_back(item);
    // Only a bought item is put on: no chime and no slot exclusion for a locked one.
    if (Unbought(item)) return;
    PlayFx("wear");
    DecorItem* decor = Extensions::DecItem(item);
    if (!decor || !character) return;
    switch (decor->curDecType) {
        case DecType::BodyDress:
            character->RemoveItem(DecType::Body);
            character->RemoveItem(DecType::Pants);
            break;
        case DecType::Pants:
        case DecType::Body:
            character->RemoveItem(DecType::BodyDress);
            break;
        default: break;
    }
}

void GameController::DragGame_OnMoveToCorrectPlaceCompleted(DragGame_Child* item, DragGame_Parent*) {
    // The arrival settles this drop, so SaveUnfinishedSnaps must not handle it a second time.
    std::erase_if(snapping_, [item](const Ref<DragGame_Child>& r) { return r.Get() == item; });
    if (Unbought(item)) {
        SendHome(item);
        // Gone home unbought, so not worn: the saved outfit (and the map) must not show it.
        if (character) character->RemoveItem(Extensions::DecItem(item));
    }
    // Saving comes after the removal above; the other way round, the unbought item would be stored
    // as worn.
    if (character) character->Save();
}

// A child who drops an item and at once goes back to the map leaves the scene before the snap
// arrives: what the arrival would have saved is saved as the scene goes, or the drop is lost.
void GameController::SaveUnfinishedSnaps() {
    // Set by any item that still exists, bought or not, so the outfit is saved once after the loop
    // and not at all when nothing was pending.
    bool any = false;
    for (const Ref<DragGame_Child>& pending : snapping_) {
        DragGame_Child* item = pending.Get();
        // The reference may be empty by now if the item was destroyed with its scene.
        if (!item) continue;
        any = true;
        if (Unbought(item) && character) character->RemoveItem(Extensions::DecItem(item));
    }
    snapping_.clear();
    if (any && character) character->Save();
}

// ---------------------------------------------------------------- surprise outfit

void GameController::DressSurprise() {
    if (!character || Snapping()) return;
    // A slot whose strip is still locked is not the child's yet, nor are its items.
    std::vector<DecType> lockedSlots;
    for (const ButtonDecTypeSelect* opener : FindObjectsOfType<ButtonDecTypeSelect>())
        if (const Chargeable* price = Extensions::Chargeable(opener); price && !price->IsPurchased())
            lockedSlots.push_back(opener->curDecType);
    std::vector<OutfitCandidate> owned;
    for (const Ref<DecorItem>& r : list_allItems) {
        DecorItem* item = r.Get();
        if (!item || item->isThisParentDragObj || !item->dgc || Unbought(item->dgc.Get()) ||
            std::find(lockedSlots.begin(), lockedSlots.end(), item->curDecType) != lockedSlots.end())
            continue;
        owned.push_back({item->sceneObject().name, item->curDecType});
    }
    const std::vector<std::string> names = ChooseSurpriseOutfit(owned);
    if (names.empty()) return;
    FinishFlyIn();
    // Where the items to put on are now (in their strips), to fly them in from there, in the
    // outfit's order.
    std::vector<Vector3> from;
    for (const std::string& name : names) {
        const auto it = std::find_if(list_allItems.begin(), list_allItems.end(), [&name](const Ref<DecorItem>& r) {
            return r && !r->isThisParentDragObj && r->sceneObject().name == name;
        });
        DecorItem* item = it == list_allItems.end() ? nullptr : it->Get();
        if (!item || std::any_of(character->list_decorItem.begin(), character->list_decorItem.end(),
                                 [item](const Ref<DecorItem>& w) { return w.Get() == item; }))
            continue;
        flying_.push_back({item, {}});
        from.push_back(item->transform().position());
    }
    PlayFx("wear");
    character->Dress(names);
    flyIn_ = StartRoutine(IeFlyIn(std::move(from)));
}

// Each item is on its slot already (worn and saved); it is shown gliding there from its strip, the
// next one setting off a moment later.
Routine GameController::IeFlyIn(std::vector<Vector3> from) {
    constexpr float kStagger = 0.15f;
    constexpr float kSpeed = 6;
    // Back where they came from, each waiting its turn there.
    for (std::size_t i = 0; i < flying_.size(); ++i) {
        DecorItem* item = flying_[i].item.Get();
        if (!item) continue;
        flying_[i].to = item->transform().position();
        item->transform().SetPosition({from[i].x, from[i].y, flying_[i].to.z});
    }
    for (std::size_t i = 0; i < flying_.size(); ++i) {
        if (i > 0) co_await Seconds{kStagger};
        if (DecorItem* item = flying_[i].item.Get()) TransformExtender::MoveTo(&item->transform(), flying_[i].to, kSpeed);
    }
    // Long enough for the last glide to arrive; an undo or another dice sooner finishes it at once.
    co_await Seconds{1.5f};
    flying_.clear();
}

void GameController::FinishFlyIn() {
    flyIn_.Stop();
    for (const FlyingItem& f : flying_) {
        DecorItem* item = f.item.Get();
        if (!item) continue;
        if (TransformItem* mover = item->GetComponent<TransformItem>()) mover->StopMover();
        item->transform().SetPosition(f.to);
    }
    flying_.clear();
}

// ---------------------------------------------------------------- wardrobe of looks

void GameController::SwitchLook(int look) {
    if (!character || Snapping()) return;
    FinishFlyIn();
    if (!Looks::Switch(*character, look)) return;
    PlayFx("wear");
    if (UndoHistory* undo = UndoHistory::instance.Get()) undo->Begin(*character);
    OnLookChanged.Invoke(look);
}

// ---------------------------------------------------------------- level end and next level

void GameController::ProgressController_OnTimeEnded() {
    // OnFrame stops passing presses to the bonus target until StartGame sets GameGoing again.
    currentGameState = GameState::Paused;
    const std::string level = std::to_string(ProgressController::CurrentLevel());
    // Read now because the next SetTimer resets the coin count to 0.
    const std::string coins = std::to_string(ProgressController::currentLevelCollectedCoins);
    if (PanelLevelCompleted* panel = PanelLevelCompleted::instance.Get()) {
        panel->ShowHide(true);
        panel->SetTextLevel("Level: " + level)->SetTextCoinsCollected(coins + " Collected!");
    } else {
        Log::Error("GameController: no PanelLevelCompleted in the scene, so the level end is not shown", this);
    }
    ManagerAnalytics::Log_level_up(SceneManager::ActiveSceneName(), "Level_" + level);
    ManagerAnalytics::Log_earn_virtual_currency(coins, ManagerAnalytics::ToString(ManagerAnalytics::ParamType::TotalMoneyPerLevel));
}

void GameController::ButtonNextLevel_OnNext() {
    if (ManagerGoogle* ads = ManagerGoogle::instance.Get()) ads->ShowInterstital();
    // The sum is made in 64 bits and then saturated: level 4 becomes 5, while the largest int
    // stays as it is instead of overflowing. It must be stored before StartGame, whose SetTimer
    // call writes the level caption.
    ProgressController::SetCurrentLevel(SaturateToInt(std::int64_t{ProgressController::CurrentLevel()} + 1));
    if (PanelLevelCompleted* panel = PanelLevelCompleted::instance.Get()) panel->ShowHide(false);
    StartGame();
}

void GameController::ButtonDecTypeSelect_OnButtonDecTypeSelect(DecType curDecType, ButtonBase*) {
    PanelAlignController* panels = PanelAlignController::instance.Get();
    if (!panels) return;
    // Hiding comes before showing, so the chosen panel is not hidden again.
    panels->HideAllPanels({PanelTypeName(PanelType::MenuItems)});
    panels->ShowPanel(curDecType);
}

// ---------------------------------------------------------------- every frame

void GameController::OnFrame() {
    if (useDeveloperKeys && Input::GetKeyDown(KeyCode::A)) {
        Log::Info("<color=black>KeyCode.A)</color>", this);
        if (PanelAlignController* panels = PanelAlignController::instance.Get()) panels->ShowPanel(DecType::Hair);
    }
    if (useDeveloperKeys && Input::GetKeyDown(KeyCode::Z)) {
        Log::Info("<color=black>KeyCode.Z</color>", this);
        // This clears the whole preference store, including "CurrentLevel", which then reads as 0.
        Prefs::DeleteAll();
    }
    // Only the frame in which the button goes down counts, so holding it gives no further hits.
    if (currentGameState != GameState::GameGoing || !Input::GetMouseButtonDown(0)) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vector2 world(cam->ScreenToWorldPoint(Input::mousePosition()));
    // All colliders under the point are tried, so an item lying over the bonus target does not
    // block the press.
    for (Collider2D* hit : Physics2D::OverlapPointAll(world))
        if (Superchance* target = hit->sceneObject().GetComponent<Superchance>()) target->Hit(world);
}
