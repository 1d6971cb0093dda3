// GameController: runs a level of a game scene. Starts the level (timer, state, drag engine,
// panels) and puts the saved outfit back on the character, configures the drag engine so that
// every item fits only the character's slots of its own kind (a locked item, none), answers the
// engine's events with sounds, slot exclusion and saving the outfit, ends the level when the
// timer runs out and starts the next one. Presses during a level also reach the bonus target.
#pragma once

#include <string>
#include <vector>

#include "character/Character.h"
#include "character/DecType.h"
#include "character/DecorItem.h"
#include "game/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

class ButtonBase;
namespace Quorvin {
class DragGame_Child;
class DragGame_Parent;
}  // namespace Quorvin

class GameController : public dressup::Component {
public:
    // One configuration entry of the drag engine: the items and their candidate targets.
    struct DragParams {
        std::vector<dressup::Ref<DecorItem>> list_CHILDS;
        std::vector<dressup::Ref<DecorItem>> list_PARENTS;
        // Carried with the entry; nothing reads it.
        bool doubleClickType = false;
        template <class V> void Fields(V& v) {
            v("list_CHILDS", list_CHILDS);
            v("list_PARENTS", list_PARENTS);
            v("doubleClickType", doubleClickType);
        }
    };

    static inline dressup::Ref<GameController> instance;
    // The look chosen on a hanger (1..3), once it is on.
    static inline dressup::Event<int> OnLookChanged;
    static inline GameState currentGameState = GameState::GameGoing;
    // The keyboard test keys A and Z answer only with the developer option (--dev) on.
    static inline bool useDeveloperKeys = false;

    // Every DecorItem of the scene, items and slot targets alike; filled on creation.
    std::vector<dressup::Ref<DecorItem>> list_allItems;
    // The scene's character, found on creation.
    dressup::Ref<Character> character;

    template <class V> void Fields(V& v) {
        v("list_allItems", list_allItems);
        v("character", character);
    }
    // Dumps only: the class-level game state and developer-key switch, and the drops still
    // snapping.
    template <class V> void State(V& v) {
        v("currentGameState", currentGameState);
        v("useDeveloperKeys", useDeveloperKeys);
        v("snapping", snapping_);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    // A quit saves what the pending snaps would have saved, as leaving the scene does.
    void OnQuit() override;

    // Saves the outfit as the drops still snapping will leave it (unbought ones left out). Run as
    // the scene goes, at quit and before a browser page closes; a later arrival saves again.
    void SaveUnfinishedSnaps();
    // Drops still gliding onto their slots.
    bool Snapping() const { return !snapping_.empty(); }

    // The dice: a random outfit of owned items, one per slot (a dress, or a top and trousers),
    // worn and saved at once as one change; the items newly put on fly in from their strips one
    // after another. Nothing happens while a drop is still snapping.
    void DressSurprise();
    // Puts the items of a surprise outfit still flying in onto their slots at once (before an undo
    // sends them elsewhere, so no glide pulls them back).
    void FinishFlyIn();
    // A hanger: keeps the look worn and puts on `look` (1..3); the visit's undo starts afresh with
    // it. Nothing happens while a drop is still snapping.
    void SwitchLook(int look);

    // Configures the drag engine from the entries; false (after an error line) when the first
    // entry holds no item, and the caller stops too.
    virtual bool OverrideDragGame(const std::vector<DragParams>& _listDragParams, int count);

private:
    void StartGame();
    bool SetDragGame();

    void DragGame_Parent_OnHoldedChildChanged(Quorvin::DragGame_Parent* target, Quorvin::DragGame_Child* oldItem,
                                              Quorvin::DragGame_Child* newItem);
    void ButtonDecTypeSelect_OnButtonDecTypeSelect(DecType curDecType, ButtonBase* buttonBase);
    void DragGame_OnDropCorrect(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);
    void DragGame_OnMoveToCorrectPlaceCompleted(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);
    void DragGame_OnDragStartedOnePar(Quorvin::DragGame_Child* item);
    void ProgressController_OnTimeEnded();
    void ButtonNextLevel_OnNext();

    dressup::Routine IeFlyIn(std::vector<dressup::Vector3> from);

    struct FlyingItem {
        dressup::Ref<DecorItem> item;
        dressup::Vector3 to;
    };
    std::vector<FlyingItem> flying_;
    dressup::RoutineHandle flyIn_;

    // Items dropped on their slot whose snap has not arrived yet (the outfit is saved on arrival).
    std::vector<dressup::Ref<Quorvin::DragGame_Child>> snapping_;
};
