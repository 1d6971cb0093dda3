#include "tutorial/FingerDragAndDrop.h"

#include "platform/core/Engine.h"

using namespace dressup;

Routine FingerDragAndDrop::IePlay() {
    if (_anim) _anim->SetBool("press", true);
    if (_startPos) transform().SetPosition(_startPos->position());
    // Arrival is judged against the finish the step aimed at: a finish on a swaying character has
    // moved again by the next frame, and comparing with its new place never lands.
    bool arrived = false;
    while (true) {
        // A finish that is gone cannot be reached: the hint waits for StopAll or the scene's end.
        if (_finishPos) {
            if (arrived) {
                if (_anim) _anim->SetBool("press", false);
                End();
                co_return;
            }
            const Vector3 finish = _finishPos->position();
            transform().SetPosition(Vector3::MoveTowards(transform().position(), finish, Time::deltaTime() * _speed));
            arrived = transform().position() == finish;
        }
        co_await NextFrame{};
    }
}
