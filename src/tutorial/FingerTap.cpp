/*
 * Places the hint, triggers its click and ends the pass half a second later.
 */
#include "tutorial/FingerTap.h"

using namespace dressup;

Routine FingerTap::IePlay() {
    if (_startPos) transform().SetPosition(_startPos->position());
    if (_anim) _anim->SetTrigger("click");
    co_await Seconds{0.5f};
    End();
}
