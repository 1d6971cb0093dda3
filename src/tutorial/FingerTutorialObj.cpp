/*
 * Runs the life of one hint: Play starts the subclass's IePlay as a routine, the pass calls End
 * when it is done, and End either calls Play again or announces and destroys the hint. Each frame
 * also keeps the finger upright and on the right sorting layer.
 */
#include "tutorial/FingerTutorialObj.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderers.h"
#include "toolkit/Extensions.h"
#include "toolkit/ModalWindows.h"
#include "toolkit/StaticParams.h"

using namespace dressup;

namespace {
// Each pass lifts the finger above what it points at once more.
constexpr int kPassOrderLift = 500;
}  // namespace

void FingerTutorialObj::OnCreate() {
    _anim = GetComponent<Animator>();
    const std::vector<SpriteRenderer*> sprites = sceneObject().GetComponentsInChildren<SpriteRenderer>(true);
    // The first sprite's layer stands for the whole finger and is what FollowWindows restores; a
    // finger without sprites falls back to "Top".
    ownLayer_ = sprites.empty() ? std::string("Top") : sprites.front()->sortingLayerName;
}

// The finger stays upright whatever its parent does.
void FingerTutorialObj::OnFrame() {
    transform().SetRotation(Quaternion::Identity());
    FollowWindows();
}

void FingerTutorialObj::FollowWindows() {
    const bool under = ModalWindows::IsUp();
    // The layer is written only when the window state changes. underWindow_ starts false, so a
    // hint made with no window up keeps its layers untouched.
    if (under == underWindow_) return;
    underWindow_ = under;
    StaticParams::SetLayer(&transform(), under ? kUnderWindowLayer : ownLayer_);
}

FingerTutorialObj* FingerTutorialObj::SetStartPos(Transform* startPos) {
    _startPos = startPos;
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetFinishPos(Transform* finishPos) {
    _finishPos = finishPos;
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetSpeed(float speed) {
    _speed = speed;
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetLoop(bool loop) {
    _loop = loop;
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetLoopCycle(int loopCycle) {
    _loopCycle = loopCycle;
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetScale(float scale) {
    transform().SetLocalScale({scale, scale, 0});
    return this;
}

FingerTutorialObj* FingerTutorialObj::SetParent(Transform* parent) {
    transform().SetParent(parent, true);
    return this;
}

FingerTutorialObj* FingerTutorialObj::Stop() {
    _ieMover.Stop();
    if (_anim) _anim->SetBool("press", false);
    return this;
}

FingerTutorialObj* FingerTutorialObj::Play() {
    // The old pass is stopped first, or two routines would move the same finger.
    _ieMover.Stop();
    _ieMover = StartRoutine(IePlay());
    // Done here as well as in OnFrame, so a hint started under an open window need not wait for
    // its next frame.
    FollowWindows();
    Extensions::SetOrderInLayer(&transform(), kPassOrderLift);
    return this;
}

// Called from inside the running pass, whose own handle Play then stops, so a pass should return
// right after calling it, as FingerDragAndDrop does.
void FingerTutorialObj::End() {
    if (_loop) {
        Play();
        return;
    }
    // With a count of 2, the passes end on 2, 1 and 0: two replays, then the finish, three passes
    // in all. A looping hint never gets here, so its count stays as it was.
    if (_loopCycle <= 0) {
        OnFinishedPlaying.Invoke(this);
        Destroy(sceneObject());
        return;
    }
    Play();
    --_loopCycle;
}
