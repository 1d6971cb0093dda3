// UndoHistory: the game scene's steps back, within one visit. Every change a child makes leaves a
// step that puts back what was there before and saves it as the change did: an outfit saved
// differently (a drop, a replacement, a dress taking clothes off, the bin, a surprise outfit), a
// colouring stored, a background chosen. Undo takes back the newest step; a step taken back is
// gone (there is no redo). Outfit and background steps are noticed here; a colouring is pushed by
// the drawing mode, which alone can put a look back.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BackgroundItem;
class Character;

class UndoHistory : public dressup::Component {
public:
    static inline dressup::Ref<UndoHistory> instance;
    // Steps kept; the oldest is forgotten beyond it.
    static constexpr std::size_t kDepth = 30;

    // Dumps only: the kinds of the steps kept, oldest first, and the outfit a next save is
    // compared with.
    template <class V> void State(V& v) {
        std::vector<std::string> kinds;
        for (const Step& s : steps_) kinds.push_back(s.kind);
        v("steps", kinds);
        v("outfit", outfit_);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // The outfit now on the character is the visit's starting point (after it was put back on).
    void Begin(const Character& character);
    // A change that `takeBack` undoes; `kind` names it in dumps ("outfit", "colour", "background").
    void Push(const std::string& kind, std::function<void()> takeBack);
    // Takes back the newest step; false when there is none.
    bool Undo();
    bool Empty() const { return steps_.empty(); }

private:
    struct Step {
        std::string kind;
        std::function<void()> takeBack;
    };

    void Character_OnSaved(Character& character);
    void BackgroundController_OnBackgroundChanged(BackgroundItem* before, BackgroundItem* now);

    std::vector<Step> steps_;
    // The worn item names as last saved (or put back on).
    std::vector<std::string> outfit_;
    // Set while a step is taken back: what it saves is no new step.
    bool undoing_ = false;
};
