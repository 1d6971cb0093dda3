#include "tutorial/FingerDragAndDrop.h"

#include "platform/core/Engine.h"

using namespace dressup;

Routine FingerDragAndDrop::IePlay() {
    if (_anim) _anim->SetBool("press", true);
    if (_startPos) transform().SetPosition(_startPos->position());
    while (true) {
        // A finish that is gone cannot be reached: the hint waits for StopAll or the scene's end.
        if (_finishPos) {
            const Vector3 finish = _finishPos->position();
            if (transform().position() == finish) {
                if (_anim) _anim->SetBool("press", false);
                End();
                co_return;
            }
            transform().SetPosition(Vector3::MoveTowards(transform().position(), finish, Time::deltaTime() * _speed));
        }
        co_await NextFrame{};
    }
}
