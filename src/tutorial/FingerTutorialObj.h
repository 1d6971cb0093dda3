// FingerTutorialObj: one animated finger hint, on a copy of the finger template. A hint plays
// passes (FingerTap: taps on a spot; FingerDragAndDrop: presses, travels and lifts); after the
// last pass it announces itself on OnFinishedPlaying and destroys its object. Setters chain.
// While a modal window or an advert is up the finger is drawn under it, on the "Drag" layer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/event/Event.h"
#include "platform/render/Animator.h"
#include "platform/routine/Routine.h"

#include <string>

class FingerTutorialObj : public dressup::Component {
public:
    using DelAction = dressup::Event<FingerTutorialObj*>;
    // A hint has played all its passes (not raised when it is stopped from outside).
    static inline DelAction OnFinishedPlaying;

    void OnCreate() override;
    void OnFrame() override;

    FingerTutorialObj* SetStartPos(dressup::Transform* startPos);
    FingerTutorialObj* SetFinishPos(dressup::Transform* finishPos);
    // Travel speed of a drag hint, world units per second.
    FingerTutorialObj* SetSpeed(float speed);
    // Repeat passes until stopped.
    FingerTutorialObj* SetLoop(bool loop);
    // Passes to add after the current one: n gives n + 1 passes in all.
    FingerTutorialObj* SetLoopCycle(int loopCycle);
    FingerTutorialObj* SetScale(float scale);
    // Keeps the world position.
    FingerTutorialObj* SetParent(dressup::Transform* parent);
    // Stops the running pass and lifts the finger.
    FingerTutorialObj* Stop();

    // Starts a fresh pass and lifts the finger's sprites by 500 more.
    FingerTutorialObj* Play();

    int loopCycle() const { return _loopCycle; }

    // Dumps only: set by the code that makes the hint, never by scene data.
    template <class V> void State(V& v) {
        v("_anim", _anim);
        v("_ieMover", _ieMover);
        v("_speed", _speed);
        v("_loop", _loop);
        v("_loopCycle", _loopCycle);
        v("_startPos", _startPos);
        v("_finishPos", _finishPos);
        v("underWindow", underWindow_);
    }

    // The sorting layer of the finger's sprites while a window is up: below the windows' "UI".
    static constexpr const char* kUnderWindowLayer = "Drag";

protected:
    // One pass; the first step runs inside Play.
    virtual dressup::Routine IePlay() = 0;
    // At the end of each pass: another pass, or the announcement and the end of the hint.
    void End();

    dressup::Ref<dressup::Animator> _anim;
    dressup::RoutineHandle _ieMover;
    float _speed = 1;
    bool _loop = false;
    int _loopCycle = 0;
    dressup::Ref<dressup::Transform> _startPos;
    dressup::Ref<dressup::Transform> _finishPos;

private:
    // Moves the sprites under an open window and back to their own layer when it closes.
    void FollowWindows();
    std::string ownLayer_;
    bool underWindow_ = false;
};
